/*
 * Runs the collection room's display and the lab's hint as separate components that do not call
 * one another. The hint reads part panels and one saved flag, while the shelf reads the slots'
 * finish flags once at start. Dragging and rotating read the same pointer, and trigger callbacks
 * end a drag or stop a sinking animal by changing state that a later Update reads.
 */
#include "evolution/collection/collection_room.h"

#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "evolution/tube_room/tube_animal_picture.h"
#include "platform/scene/camera_projection.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(CollectionRoomHandImageScript);
HL_REGISTER_COMPONENT(CollectionPingPongShader);
HL_REGISTER_COMPONENT(CollectionPlayAnim);
HL_REGISTER_COMPONENT(MoveAnimals);
HL_REGISTER_COMPONENT(RotateObject);
HL_REGISTER_COMPONENT(AnimalColliderGameScene);
HL_REGISTER_COMPONENT(CollectionShelf);

// ---------------------------------------------------------------------------------------------

void CollectionRoomHandImageScript::Start() {
    // Once the flag is saved the button needs no listener. The listener holds a Ref and tests it,
    // so a press after this component is gone does nothing.
    if (Eng().Store().GetInt("CharacterFinishedHand", 0) != 0 || !collectionRoomButton) return;
    Ref<CollectionRoomHandImageScript> self(this);
    collectionRoomButton->onClick.AddListener([self] {
        if (self) self->ButtonClicked();
    });
}

void CollectionRoomHandImageScript::Update(float) {
    SceneObject* container = containerFather ? containerFather->Child(0) : nullptr;
    if (!container) return;
    int32_t panels = 0;
    count = 0;
    for (const auto& part : container->Children())
        if (AnimalProduct* panel = part->GetComponent<AnimalProduct>()) {
            ++panels;
            if (panel->isFinish) ++count;
        }
    // An empty container has no finished animal to lead to.
    if (panels > 0 && count == panels && Eng().Store().GetInt("CharacterFinishedHand", 0) == 0) {
        // Only showing happens here; hiding is left to ButtonClicked, whose saved flag also stops
        // this branch from showing the hint again.
        SetShown(handImage.get(), true);
        SetShown(handText.get(), true);
    }
}

void CollectionRoomHandImageScript::ButtonClicked() {
    Eng().Store().SetInt("CharacterFinishedHand", 1);
    SetShown(handImage.get(), false);
    SetShown(handText.get(), false);
}

void CollectionRoomHandImageScript::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("count", count);
    f.Ref("handImage", handImage);
    f.Ref("handText", handText);
    f.Ref("collectionRoomButton", collectionRoomButton);
    f.Ref("containerFather", containerFather);
    f.Action("ButtonClicked", &CollectionRoomHandImageScript::ButtonClicked);
}

// ---------------------------------------------------------------------------------------------

void CollectionPingPongShader::Update(float) {
    if (material) material->material.SetFloat("_Blend", 1);
}

void CollectionPingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("material", material);
}

void CollectionPlayAnim::Start() {
    if (!animator) animator = GetComponent<AnimationPlayer>();
}

void CollectionPlayAnim::Update(float) {
    // Playing from normalized time 1 each frame holds the state at its end instead of letting it
    // run.
    if (animator) animator->Play(AnimName, layer, 1.0f);
}

void CollectionPlayAnim::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("animator", animator);
    f.Field("AnimName", AnimName);
    f.Field("layer", layer);
}

// ---------------------------------------------------------------------------------------------

void MoveAnimals::Update(float) {
    const Input& input = Eng().GetInput();
    const Camera* camera = Camera::Main(GetScene());
    if (!camera) return;
    if (input.PointerDown()) {
        // Whether a drag may start is decided only on the press; a finger that slides onto an
        // animal later does not pick it up.
        dragging_ = !input.Raycast(GetScene(), input.PointerPosition(), "Animal").empty();
        if (dragging_) {
            const Vec3 position = Object().WorldPosition();
            // The same doubled depth serves this offset and the moves below, so the animal does
            // not jump when grabbed. Under a perspective camera a point at twice the depth shifts
            // twice as far, so the animal travels about twice the finger's distance.
            mzCoord = 2 * WorldToScreenPoint(*camera, position).z;
            const Vec2 p = input.PointerPosition();
            moffset = position - ScreenToWorldPoint(*camera, {p.x, p.y, mzCoord});
        }
    }
    if (!input.PointerHeld()) dragging_ = false;
    if (!dragging_) return;
    const Vec2 p = input.PointerPosition();
    const Vec3 world = ScreenToWorldPoint(*camera, {p.x, p.y, mzCoord});
    const Vec3 now = Object().WorldPosition();
    // The current height is kept, so only x and z follow the pointer.
    Object().SetWorldPosition({world.x + moffset.x, now.y, world.z + moffset.z});
}

void MoveAnimals::OnTriggerEnter(SceneObject& other) {
    if (other.tag != "Tubes") return;
    // The zone is a child of the tube, and the tube's fourth child is what gets shown.
    if (SceneObject* tube = other.Parent()) SetShown(tube->Child(3), true);
    dragging_ = false;
    Object().SetActive(false);
}

void MoveAnimals::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("mzCoord", mzCoord);
    f.Field("moffset", moffset);
    f.Computed("dragging", "bool", [](MoveAnimals& m) { return Value(m.dragging_); });
}

// ---------------------------------------------------------------------------------------------

void RotateObject::Update(float dt) {
    const Input& input = Eng().GetInput();
    const Vec2 p = input.PointerPosition();
    if (!input.PointerHeld() && !input.PointerDown()) {
        rotateBool = true;
        touching_ = false;
    } else if (!Eng().UiEvents().HitInterface(GetScene(), p)) {
        // A touch over the interface skips this branch and changes neither flag, so a display that
        // was turning by itself keeps turning.
        rotateBool = false;
        // The first frame of a touch has no earlier position to compare with, so it turns nothing;
        // later, 40 units to the right turn the display by -20 degrees.
        const float dx = touching_ ? p.x - lastPointer_.x : 0.0f;
        if (dx != 0) Object().transform.localEulerAngles.y += -0.5f * dx;
        touching_ = true;
    }
    lastPointer_ = p;
    if (rotateBool) Object().transform.localEulerAngles.y += rotateSpeed * dt;
}

void RotateObject::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("rotateBool", rotateBool);
    f.Field("rotateSpeed", rotateSpeed);
}

// ---------------------------------------------------------------------------------------------

void CollectionShelf::Start() {
    // The key for slot 3 is "3Orderfinish"; a stored value other than 1, or none, hides the
    // picture.
    for (const auto& child : Object().Children())
        if (auto* picture = child->GetComponent<TubeAnimalPicture>())
            SetShown(child.get(), Eng().Store().GetInt(std::to_string(picture->slot) + "Orderfinish", 0) == 1);
}

void CollectionShelf::Describe(Fields& f) { Component::Describe(f); }

// ---------------------------------------------------------------------------------------------

void AnimalColliderGameScene::Start() { beforeanimal = animalsFather ? animalsFather->Child(0) : nullptr; }

void AnimalColliderGameScene::Update(float) {
    if (!animalsFather) return;
    auto shown = [this](size_t i) {
        SceneObject* o = animalsFather->Child(i);
        return o && o->ActiveSelf() ? o : nullptr;
    };
    // Children 0, 1 and 4 are tried in that order and count only if active themselves; child 2 is
    // the fallback, active or not, and is kept from sinking below.
    SceneObject* current = shown(0);
    if (!current) current = shown(1);
    if (!current) current = shown(4);
    if (!current) current = animalsFather->Child(2);
    animal = current;
    // A newly shown animal has touched nothing yet, so clearing the flag lets it sink until the
    // trigger reports contact.
    if (current != beforeanimal.get()) {
        colliderBool = false;
        beforeanimal = current;
    }
    if (!colliderBool && current && current != animalsFather->Child(2))
        current->transform.localPosition.y -= kSinkPerFrame;
}

void AnimalColliderGameScene::OnTriggerEnter(SceneObject&) { colliderBool = true; }
void AnimalColliderGameScene::OnTriggerStay(SceneObject&) { colliderBool = true; }
void AnimalColliderGameScene::OnTriggerExit(SceneObject&) { colliderBool = false; }

void AnimalColliderGameScene::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("colliderBool", colliderBool);
    f.Ref("animal", animal);
    f.Ref("animalsFather", animalsFather);
    f.Ref("beforeanimal", beforeanimal);
}

}  // namespace hl
