// What the part visuals of the lab animal share: the progress of one part and the brief glow that
// follows a change of it.
#pragma once

#include <vector>

#include "platform/scene/ref.h"

namespace hl {

class AnimalProduct;
class ProductClass;
class SpriteRenderer;

// owned / needToFinish as 32-bit floats: 0 for a fresh part, 1 for a finished one. A part whose
// target is not set yet (0) reads 0 instead of dividing by zero.
float PartProgress(const ProductClass* productClass, const AnimalProduct* product);

// "_Highlighted" = 1 on a set of materials from a change until 0.7 s after the last change.
class GlowTimer {
public:
    static constexpr double kGlowSeconds = 0.7;
    void Restart(double now) { offAt_ = now + kGlowSeconds; pending_ = true; }
    // True once when the glow is due to go off.
    bool Due(double now) {
        if (!pending_ || now < offAt_ - 1e-9) return false;
        pending_ = false;
        return true;
    }
    bool Pending() const { return pending_; }

private:
    double offAt_ = 0;
    bool pending_ = false;
};

void SetHighlighted(const std::vector<Ref<SpriteRenderer>>& renderers, float value);

}  // namespace hl
