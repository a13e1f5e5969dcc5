// The price factor of every animal part: 1, or 0.5 while the half-price discount runs. The discount
// belongs to the professor bonuses; it derives from PartDiscount and registers itself when it wakes,
// so that the buy panels read the factor without knowing who runs it.
#pragma once

#include "core/timed_boost.h"

namespace hl {

class PartDiscount : public TimedBoost {
public:
    static constexpr const char* kTypeName = "PartDiscount";

    static inline Ref<PartDiscount> current;  // the discount of the running scene, if it has one

    float halfPurchase = 1;

    // The factor of the running scene; 1 when no discount is in it.
    static float Factor() { return current ? current->halfPurchase : 1.0f; }

    void Awake() override {
        if (!current) current = this;
    }
    void Describe(Fields& f) override;
};

}  // namespace hl
