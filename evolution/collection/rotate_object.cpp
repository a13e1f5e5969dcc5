/*
 * Switches between turning at a steady speed and following the pointer. A press that begins over
 * the interface changes neither flag, so the steady turning goes on under it.
 */
#include "evolution/collection/rotate_object.h"

#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/ui.h"

namespace hl {

HL_REGISTER_COMPONENT(RotateObject);

void RotateObject::Update(float dt) {
    const Input& input = Eng().GetInput();
    const Vec2 p = input.PointerPosition();
    if (!input.PointerHeld() && !input.PointerDown()) {
        rotateBool = true;
        touching_ = false;
    } else if (!Eng().UiEvents().HitInterface(GetScene(), p)) {
        rotateBool = false;
        // The first frame of a touch has no earlier position to compare with and gives 0; after
        // that, 10 units to the right turn the display by -5 degrees.
        const float dx = touching_ ? p.x - lastPointer_.x : 0.0f;
        if (dx != 0) Object().transform.localEulerAngles.y += -0.5f * dx;
        touching_ = true;
    }
    // Stored on every frame, even over the interface, so a finger that slides back off it causes
    // no sudden turn.
    lastPointer_ = p;
    if (rotateBool) Object().transform.localEulerAngles.y += rotateSpeed * dt;
}

void RotateObject::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("rotateBool", rotateBool);
    f.Field("rotateSpeed", rotateSpeed);
}

}  // namespace hl
