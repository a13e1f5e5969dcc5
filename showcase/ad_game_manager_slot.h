// The slot showcase: a hand presses the spin button, a strip of animal pictures scrolls and slows
// down, the hand picks the chosen animal and drops it into a frame, and the strip is replaced by a
// second one.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "showcase/loop_list_horizontal.h"

namespace hl {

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
