// The prize panel of a completed animal: diamonds and a permanent rise of the income multiplier.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class AnimalFinishPanel : public Component {
    HL_COMPONENT(AnimalFinishPanel)

    Ref<Button> panelClaimButton;
    int32_t addDiamond = 0;
    float addMultipilier = 0;  // the amount added to the completed-animal multiplier on claim
    Ref<Text> prizeDiamondText;
    Ref<Text> PrizeMultipilierText;

    void Start() override;
    void Update(float dt) override;
    // Pays the prize and hides the panel; bound to the claim button.
    void ClaimButtonClicked();

    void Describe(Fields& f) override;
};

}  // namespace hl
