/*
 * Counts the finished part panels of the first container each frame and shows the hand and its
 * text when all are finished. The stored "CharacterFinishedHand" flag ends the hint: pressing the
 * room's button sets it, and Update then no longer shows the hand.
 */
#include "evolution/collection/collection_hand.h"

#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(CollectionRoomHandImageScript);

void CollectionRoomHandImageScript::Start() {
    // Once the flag is stored there is nothing left to dismiss, so no listener is added.
    if (Eng().Store().GetInt("CharacterFinishedHand", 0) != 0 || !collectionRoomButton) return;
    // The listener holds a Ref and tests it, because the button may outlive this component.
    Ref<CollectionRoomHandImageScript> self(this);
    collectionRoomButton->onClick.AddListener([self] {
        if (self) self->ButtonClicked();
    });
}

void CollectionRoomHandImageScript::Update(float) {
    SceneObject* container = containerFather ? containerFather->Child(0) : nullptr;
    if (!container) return;
    int32_t panels = 0;
    // The count restarts from zero each frame, so it follows a container that was swapped or
    // changed.
    count = 0;
    for (const auto& part : container->Children())
        if (AnimalProduct* panel = part->GetComponent<AnimalProduct>()) {
            ++panels;
            if (panel->isFinish) ++count;
        }
    // An empty container has no finished animal to lead to.
    if (panels > 0 && count == panels && Eng().Store().GetInt("CharacterFinishedHand", 0) == 0) {
        SetShown(handImage.get(), true);
        SetShown(handText.get(), true);
    }
}

void CollectionRoomHandImageScript::ButtonClicked() {
    // The flag has to be stored as well as the images hidden, or the next Update would show them
    // again.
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

}  // namespace hl
