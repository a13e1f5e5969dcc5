// The motion of a per-second like icon: it swings out to the left while it rises, and is faded out
// one second after it is shown.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"

namespace hl {

class LikePerSecond : public Component {
    HL_COMPONENT(LikePerSecond)

    Vec3 rand;  // not used by the motion
    float randx = 0, randy = 0;

    static constexpr Vec3 kStartPosition{250, -70, 0};
    static constexpr float kFadeAfter = 1.0f;  // seconds after it is shown

    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    TimedRoutine FadeLater();
    Ref<Image> image_;
    bool fading_ = false;
};

}  // namespace hl
