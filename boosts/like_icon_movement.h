// The motion of the like icon over a bought part: it drifts in a random direction and, after half a
// second, shrinks quickly until the game manager removes it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/routine.h"

namespace hl {

class LikeIconMovement : public Component {
    HL_COMPONENT(LikeIconMovement)

    Vec3 rand;  // not used by the motion
    float randx = 0, randy = 0;  // the drift direction, drawn at start

    static constexpr float kSpeed = 150;
    static constexpr float kShrinkAfter = 0.5f;  // seconds after it is shown
    static constexpr float kShrinkPerFrame = 1.5f;

    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    TimedRoutine ShrinkLater();
    bool shrinking_ = false;
};

}  // namespace hl
