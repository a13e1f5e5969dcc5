// The motion of the tap fly-out icon: it rises from the tap button and fades while it rises.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class TapLikeIconMovement : public Component {
    HL_COMPONENT(TapLikeIconMovement)

    Vec3 rand;  // not used by the motion
    float randx = 0;  // drawn at start, not used further
    float randy = 0;

    static constexpr float kRiseSpeed = 5 * 150;  // interface pixels per second

    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    Ref<Image> image_;
    Ref<Text> label_;
};

}  // namespace hl
