// The lock of a slot panel: the lock overlay while the slot has no animal, and the two unlock
// buttons (DNA and diamonds) that pay for the slot's draw.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class UnlockCharacterButton : public Component {
    HL_COMPONENT(UnlockCharacterButton)

    float needMoney = 0;
    int32_t needDiamond = 0;
    Ref<Button> button;                 // pays DNA
    Ref<Button> diamondPurshaseButton;  // pays diamonds
    Ref<Text> buttonText;
    Ref<Text> diamondButtonText;
    Ref<SceneObject> wholeSaleButton;
    bool wholeSalebool = false;  // the selector was shown once after unlocking
    Color colorGreen;
    Color colorGrey;

    void Start() override;
    void Update(float dt) override;

    void CheckCharacterIsUnlocked();
    void MoneyClicked();
    void DiamondClicked();
    bool IsUnlocked();

    void Describe(Fields& f) override;

private:
    void OpenDraw();

    PrefStore::Key unlockedKey_;
};

}  // namespace hl
