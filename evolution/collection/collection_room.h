// The collection room and its hint: finished animals shown in their finished look, turned by
// swiping and dragged into tubes; in the lab, the hint that leads there and the animal settling on
// its stand.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/physics3d.h"
#include "platform/scene/ui.h"
#include "platform/scene/world.h"

namespace hl {

// The hand that points at the collection room's button once every part of the watched animal is
// finished, until the player has pressed that button ("CharacterFinishedHand").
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

// The finished material: "_Blend" = 1 every frame.
class CollectionPingPongShader : public Component {
    HL_COMPONENT(CollectionPingPongShader)
    Ref<SpriteRenderer> material;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// The finished pose: the state at normalized time 1 every frame.
class CollectionPlayAnim : public Component {
    HL_COMPONENT(CollectionPlayAnim)
    Ref<AnimationPlayer> animator;
    std::string AnimName;
    int32_t layer = 0;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// A finished animal the player drags on its horizontal plane; dropped into a tube's zone (tag
// "Tubes") it shows in that tube's holder and leaves the display.
class MoveAnimals : public Component, public TriggerReceiver3D {
    HL_COMPONENT(MoveAnimals)
    float mzCoord = 0;
    Vec3 moffset;
    void Update(float dt) override;
    void OnTriggerEnter(SceneObject& other) override;
    void Describe(Fields& f) override;

private:
    bool dragging_ = false;  // the press that is held started on an "Animal"
};

// Turns the display about the world y axis: by itself while nothing touches the screen, by the
// finger's horizontal movement while a touch outside the interface is held.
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

// The shelf of the collection room: when the room opens, it shows the animal of every finished slot
// once (its children carry a TubeAnimalPicture naming their slot); a dragged animal that went into a
// tube stays gone until the room opens again.
class CollectionShelf : public Component {
    HL_COMPONENT(CollectionShelf)
    void Start() override;
    void Describe(Fields& f) override;
};

// The lab animal that has just appeared sinks 0.01 units a frame until it touches its stand (this
// component's trigger).
class AnimalColliderGameScene : public Component, public TriggerReceiver3D {
    HL_COMPONENT(AnimalColliderGameScene)
    static constexpr float kSinkPerFrame = 0.01f;
    bool colliderBool = false;
    Ref<SceneObject> animal;
    Ref<SceneObject> animalsFather;
    Ref<SceneObject> beforeanimal;
    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(SceneObject& other) override;
    void OnTriggerStay(SceneObject& other) override;
    void OnTriggerExit(SceneObject& other) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
