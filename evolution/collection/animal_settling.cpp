/*
 * Picks the lab animal on display each frame and lowers it until the trigger callbacks report
 * contact. Update and the callbacks share colliderBool, which is cleared whenever a different
 * animal takes the stand.
 */
#include "evolution/collection/animal_settling.h"

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AnimalColliderGameScene);

void AnimalColliderGameScene::Start() { beforeanimal = animalsFather ? animalsFather->Child(0) : nullptr; }

void AnimalColliderGameScene::Update(float) {
    if (!animalsFather) return;
    auto shown = [this](size_t i) {
        SceneObject* o = animalsFather->Child(i);
        return o && o->ActiveSelf() ? o : nullptr;
    };
    // Children 0, 1 and 4 are tried in that order and count only while active; child 2 is the
    // fallback whether active or not, and it is never lowered.
    SceneObject* current = shown(0);
    if (!current) current = shown(1);
    if (!current) current = shown(4);
    if (!current) current = animalsFather->Child(2);
    animal = current;
    if (current != beforeanimal.get()) {
        colliderBool = false;
        beforeanimal = current;
    }
    if (!colliderBool && current && current != animalsFather->Child(2))
        current->transform.localPosition.y -= kSinkPerFrame;
}

// Stay sets the flag again after Update has cleared it for a new animal that already overlaps the
// trigger, where no new Enter need come.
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
