/*
 * Pressing a tab makes its slot the current one: the slot number goes to RandomSelectManager,
 * where the selection box reads it, and the slot's panel replaces the others. Update separately
 * tints the tab's picture from the balance and the saved unlock flag, whether or not the tab is
 * chosen.
 */
#include "evolution/change_character_panel.h"

#include "core/money.h"
#include "evolution/evolution_support.h"
#include "evolution/random_select_manager.h"
#include "evolution/unlock_character_button.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/ui.h"

namespace hl {

HL_REGISTER_COMPONENT(ChangeCharacterPanel);

namespace {
void Tint(SceneObject* object, Color c) {
    if (auto* image = object ? object->GetComponent<Image>() : nullptr) image->color = c;
}
}  // namespace

void ChangeCharacterPanel::ChangePanel() {
    Eng().GetHaptics().LightPulse();
    if (RandomSelectManager::instance) RandomSelectManager::instance->order = order;
    if (Characters)
        for (const auto& slotPanel : Characters->Children()) SetShown(slotPanel.get(), false);
    SetShown(boostPanel.get(), false);
    SetShown(OpenCharacterPanel.get(), true);
    SceneObject* lock = OpenCharacterPanel ? OpenCharacterPanel->Child(0) : nullptr;
    // Child 0 is the lock. While it shows, the multi-buy button is left as it was, not hidden.
    if (lock && !lock->ActiveSelf()) SetShown(wholeSaleButton.get(), true);
    if (SceneObject* row = Object().Parent())
        for (const auto& tab : row->Children()) Tint(tab.get(), color);
    Tint(&Object(), color2);
}

void ChangeCharacterPanel::Update(float) {
    auto* unlock = OpenCharacterPanel ? OpenCharacterPanel->GetComponent<UnlockCharacterButton>() : nullptr;
    if (!unlock) return;
    PrefStore& store = Eng().Store();
    // The store key is built from the panel's name once and again when the panel changes, which
    // spares a string join per update.
    if (keyFor_ != OpenCharacterPanel || !unlockedKey_) {
        keyFor_ = OpenCharacterPanel;
        unlockedKey_ = store.Resolve(OpenCharacterPanel->name + "unlocked");
    }
    const float balance = Money::Instance ? Money::Instance->money : 0.0f;
    SceneObject* picture = Object().Child(0);
    // A balance equal to the price counts as enough: at a price of 500, a locked slot stays white
    // at 499 and turns green at 500. An unlocked slot is white at any balance.
    if (balance < unlock->needMoney || store.GetInt(unlockedKey_, 0) != 0) Tint(picture, Color{1, 1, 1, 1});
    else if (Object().name != "Button (4)") Tint(picture, colorGreen);
}

void ChangeCharacterPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("Characters", Characters);
    f.Ref("OpenCharacterPanel", OpenCharacterPanel);
    f.Ref("boostPanel", boostPanel);
    f.Ref("wholeSaleButton", wholeSaleButton);
    f.Field("color", color);
    f.Field("color2", color2);
    f.Field("colorGreen", colorGreen);
    f.Field("order", order);
    f.Action("ChangePanel", &ChangeCharacterPanel::ChangePanel);
}

}  // namespace hl
