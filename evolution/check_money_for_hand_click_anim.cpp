/*
 * Recomputes the hint every frame from the balance, the slot's saved unlock flag and the panel's
 * visibility, with no state of its own to reset.
 */
#include "evolution/check_money_for_hand_click_anim.h"

#include "core/money.h"
#include "evolution/evolution_support.h"
#include "evolution/unlock_character_button.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(CheckMoneyForHandClickAnim);

void CheckMoneyForHandClickAnim::Update(float) {
    if (!panel || !unlockCharacterButton) return;
    PrefStore& store = Eng().Store();
    // The store key is resolved again only when the panel reference changes, since its text comes
    // from the panel's name.
    if (keyFor_ != panel || !unlockedKey_) {
        keyFor_ = panel;
        unlockedKey_ = store.Resolve(panel->name + "unlocked");
    }
    // Without a Money instance the balance counts as 0.
    const float balance = Money::Instance ? Money::Instance->money : 0.0f;
    const bool show = balance >= unlockCharacterButton->needMoney && store.GetInt(unlockedKey_, 0) == 0 &&
                      !panel->ActiveInHierarchy();
    SetShown(Object().Child(0), show);
}

void CheckMoneyForHandClickAnim::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("panel", panel);
    f.Ref("unlockCharacterButton", unlockCharacterButton);
}

}  // namespace hl
