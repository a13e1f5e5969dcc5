// The selection box of a draw: two reels reveal the mom and the dad of the hybrid, then the player
// confirms the animal or draws another. Each draw shows a fresh copy of an animal's box template.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"

namespace hl {

class BoxSelector : public Component {
    HL_COMPONENT(BoxSelector)

    Ref<Button> selectButton;
    Ref<Text> numberText;
    int32_t selectTime = 0;  // 0 while the mom is chosen, 1 for the dad
    Ref<SceneObject> canvas;
    Ref<SceneObject> gameManager;
    Ref<SceneObject> lab;
    Ref<SceneObject> MomParticle, DadParticle;
    Ref<SceneObject> catImage, beeImage;  // the pictures of the mom and the dad
    Ref<SceneObject> scrollList1, scrollList2;
    Ref<SceneObject> scrollListScript1, scrollListScript2;
    Ref<Button> confirmAnimalButton;
    Ref<Button> selectNewAnimalButton;
    Ref<Button> confirmAnimalButtonMiddle;

    void Start() override;
    void Update(float dt) override;

    void SelectButtonClicked();
    void ConfirmAnimal();
    void SelectNewAnimal();
    void OpenBox();
    void CloseBox();

    void Describe(Fields& f) override;

private:
    TimedRoutine Reveal();
    void ChoiceStep();
    void Spin(SceneObject* reel);

    bool confirmed_ = false;
};

}  // namespace hl
