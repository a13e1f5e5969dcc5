// The hand that points at the collection room's button once every part of the watched animal is
// finished, until the player has pressed that button ("CharacterFinishedHand").
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class CollectionRoomHandImageScript : public Component {
    HL_COMPONENT(CollectionRoomHandImageScript)
    int32_t count = 0;  // finished part panels seen in the last frame
    Ref<SceneObject> handImage, handText;
    Ref<Button> collectionRoomButton;
    Ref<SceneObject> containerFather;  // its first child is the animal container watched
    void Start() override;
    void Update(float dt) override;
    void ButtonClicked();
    void Describe(Fields& f) override;
};

}  // namespace hl
