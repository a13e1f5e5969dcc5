// The slot showcase: a hand presses the spin button, a strip of animal pictures scrolls and slows
// down, the hand picks the chosen animal and drops it into a frame, and the strip is replaced by a
// second one.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace hl {

// A horizontal strip of pictures that scrolls left, fast at first and ever slower, until it has gone
// 2250 units. It starts switched off; the slot script switches it on.
class LoopListHorizontal : public Component {
    HL_COMPONENT(LoopListHorizontal)
    static constexpr float kStartSpeed = 1000;
    static constexpr float kEndX = -2250;
    float speed = 0;  // interface units a second
    void Start() override { speed = kStartSpeed; }
    void Update(float dt) override;
    // The strip: the object the scrolling component's parent hangs on.
    SceneObject* Strip() const;
    void Describe(Fields& f) override;
};

class AdGameManagerSlot : public Component {
    HL_COMPONENT(AdGameManagerSlot)
    Ref<LoopListHorizontal> loopList1, loopList2;
    Ref<SceneObject> handImage1;
    Ref<SceneObject> targetImage1, animalSprite1BackGround;
    Ref<SceneObject> targetImage2, animalSprite2BackGround;
    bool _handSpinBool = false, _moveContainer = false, _clickBool = false, _selectAnimalBoolOnContainer = false;

    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    TimedRoutine HandIn();
    TimedRoutine Spin();
    TimedRoutine Pick();
    TimedRoutine Drop();
    void SetHandBool(const char* name, bool value);
    void PlayHand(const char* state);
    void ParkHand();
    bool spinStarted_ = false, dropStarted_ = false;
};

}  // namespace hl
