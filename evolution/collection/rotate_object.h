// Turns the display about the world y axis: by itself while nothing touches the screen, by the
// finger's horizontal movement while a touch outside the interface is held.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace hl {

class RotateObject : public Component {
    HL_COMPONENT(RotateObject)
    bool rotateBool = true;
    float rotateSpeed = 20;  // degrees per second
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    Vec2 lastPointer_;
    bool touching_ = false;
};

}  // namespace hl
