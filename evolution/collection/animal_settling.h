// The lab animal that has just appeared sinks 0.01 units a frame until it touches its stand (this
// component's trigger).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/physics3d.h"

namespace hl {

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
