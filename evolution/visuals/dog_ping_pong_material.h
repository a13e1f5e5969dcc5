// Part visual for the dog's material: "_Blend" = owned / the part's target every frame, within 0 to
// 1, no glow.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class ProductClass;

class DogPingPongMaterial : public Component {
    HL_COMPONENT(DogPingPongMaterial)
    Ref<ProductClass> productClass;
    Ref<SpriteRenderer> renderer;
    float needforFinish = 1;  // the target where the part has no buy panel of its own
    void Update(float dt) override;
    void Describe(Fields& f) override;
    static float BlendOf(int32_t owned, float target);

private:
    float Target() const;
};

}  // namespace hl
