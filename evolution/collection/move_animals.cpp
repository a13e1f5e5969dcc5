/*
 * Drags an animal by converting the pointer to a world point at a depth fixed when the press
 * begins, then adding the offset taken at that moment. Entering a "Tubes" trigger ends the drag,
 * shows the tube's holder, passes it to the room's confirmation and hides this object.
 */
#include "evolution/collection/move_animals.h"

#include "evolution/collection/tube_drop_confirmation.h"
#include "evolution/evolution_support.h"
#include "platform/scene/camera_projection.h"
#include "platform/scene/world.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(MoveAnimals);

void MoveAnimals::Update(float) {
    const Input& input = Eng().GetInput();
    const Camera* camera = Camera::Main(GetScene());
    if (!camera) return;
    if (input.PointerDown()) {
        dragging_ = !input.Raycast(GetScene(), input.PointerPosition(), "Animal").empty();
        if (dragging_) {
            const Vec3 position = Object().WorldPosition();
            mzCoord = 2 * WorldToScreenPoint(*camera, position).z;
            const Vec2 p = input.PointerPosition();
            // Offset and drag both use the same mzCoord, so on the frame of the press the two
            // conversions cancel out and the animal does not jump.
            moffset = position - ScreenToWorldPoint(*camera, {p.x, p.y, mzCoord});
        }
    }
    if (!input.PointerHeld()) dragging_ = false;
    if (!dragging_) return;
    const Vec2 p = input.PointerPosition();
    const Vec3 world = ScreenToWorldPoint(*camera, {p.x, p.y, mzCoord});
    const Vec3 now = Object().WorldPosition();
    // Only x and z follow the pointer; y keeps its current value, which holds the animal at its
    // height.
    Object().SetWorldPosition({world.x + moffset.x, now.y, world.z + moffset.z});
}

void MoveAnimals::OnTriggerEnter(SceneObject& other) {
    if (other.tag != "Tubes") return;
    if (SceneObject* tube = other.Parent()) {
        SetShown(tube->Child(3), true);
        if (SceneObject* holder = tube->Child(3))
            if (TubeDropConfirmation* confirmation = TubeDropConfirmation::In(GetScene()))
                confirmation->Confirm(*holder, Object());
    }
    // Cleared before hiding, so an animal shown again while the same press is held does not resume
    // the drag.
    dragging_ = false;
    Object().SetActive(false);
}

void MoveAnimals::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("mzCoord", mzCoord);
    f.Field("moffset", moffset);
    f.Computed("dragging", "bool", [](MoveAnimals& m) { return Value(m.dragging_); });
}

}  // namespace hl
