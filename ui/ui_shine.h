// A shine stripe swept across an element again and again: after a random pause it moves to `offset`
// at constant speed, jumps back to -offset and goes again.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class UIShine : public Component {
    HL_COMPONENT(UIShine)

    Ref<SceneObject> shine;
    float minDelay = 1, maxDelay = 3;  // seconds of pause before each sweep
    float offset = 300;                // the stripe's local x at the end of a sweep
    float speed = 0.6f;                // seconds of one sweep

    void Start() override;
    void Animate();

    void Describe(Fields& f) override;
};

}  // namespace hl
