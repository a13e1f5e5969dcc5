/*
 * Sells the draw that fills a locked slot, for DNA or for diamonds. Update reads the saved
 * unlocked flag to switch between the lock overlay and the open panel, and tints both buttons by
 * what the player can afford. Either click checks the balance and DrawPossible before taking the
 * price, then OpenDraw shows the selection box. The flag is only read here, so payment by itself
 * does not open the panel.
 */
#include "evolution/unlock_character_button.h"

#include "core/diamond.h"
#include "core/money.h"
#include "core/number_text.h"
#include "evolution/evolution_support.h"
#include "evolution/random_select_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "services/design_events.h"

namespace hl {

HL_REGISTER_COMPONENT(UnlockCharacterButton);

namespace {
void Tint(Button* button, Color c) {
    if (auto* image = button ? button->GetComponent<Image>() : nullptr) image->color = c;
}

// The slot being unlocked is the open one; without a possible draw the price is not taken.
bool DrawPossible() {
    RandomSelectManager* manager = RandomSelectManager::instance.get();
    return manager && manager->CanDraw(manager->order);
}
}  // namespace

void UnlockCharacterButton::Start() {
    // Only the DNA button is hooked up in code; DiamondClicked is offered as an action in
    // Describe.
    if (button) button->onClick.AddListener([this] { MoneyClicked(); });
    if (buttonText) buttonText->text = ShortenedText(needMoney);
    if (diamondButtonText) diamondButtonText->text = std::to_string(needDiamond);
}

bool UnlockCharacterButton::IsUnlocked() {
    // The key is the panel's name followed by "unlocked", resolved on first use and kept because
    // Update asks every frame. A later change of the name would not change the key.
    if (!unlockedKey_) unlockedKey_ = Eng().Store().Resolve(Object().name + "unlocked");
    return Eng().Store().GetInt(unlockedKey_, 0) != 0;
}

void UnlockCharacterButton::Update(float) {
    CheckCharacterIsUnlocked();
    // A missing balance counts as 0. A balance equal to the price tints green, which agrees with
    // the click tests, where only a smaller one is refused.
    const float money = Money::Instance ? Money::Instance->money : 0.0f;
    const int32_t diamonds = Diamond::Instance ? Diamond::Instance->numberOfDiamond : 0;
    Tint(button.get(), money < needMoney ? colorGrey : colorGreen);
    Tint(diamondPurshaseButton.get(), diamonds < needDiamond ? colorGrey : colorGreen);
}

void UnlockCharacterButton::CheckCharacterIsUnlocked() {
    SceneObject& panel = Object();
    if (!IsUnlocked()) {
        SetShown(panel.Child(0), true);
        SetShown(panel.Child(1), false);
        SetShown(wholeSaleButton.get(), false);
        return;
    }
    SetShown(panel.Child(0), false);
    SetShown(panel.Child(1), true);
    // The selector is switched on once, not every frame, so other code can hide it afterwards
    // without this panel showing it again.
    if (!wholeSalebool) {
        wholeSalebool = true;
        SetShown(wholeSaleButton.get(), true);
    }
}

void UnlockCharacterButton::MoneyClicked() {
    // All refusals come before the first effect, so a rejected click costs nothing and reports
    // nothing.
    if (!Money::Instance || Money::Instance->money < needMoney || !DrawPossible()) return;
    Eng().GetHaptics().LightPulse();
    Money::Instance->SubstractionMoney(needMoney);
    if (DesignEvents::instance) DesignEvents::instance->OpenAnimal(Object().name);
    OpenDraw();
}

void UnlockCharacterButton::DiamondClicked() {
    // Follows the same order as MoneyClicked, and also reports the diamonds spent.
    if (!Diamond::Instance || Diamond::Instance->numberOfDiamond < needDiamond || !DrawPossible()) return;
    Eng().GetHaptics().LightPulse();
    if (DesignEvents::instance) {
        DesignEvents::instance->SpentDiamond(needDiamond);
        DesignEvents::instance->OpenAnimal(Object().name);
    }
    Diamond::Instance->SubstractionDiamond(needDiamond);
    OpenDraw();
}

void UnlockCharacterButton::OpenDraw() {
    // Uses the manager without a null test, which holds because both callers have passed
    // DrawPossible. A new caller must make that check first.
    RandomSelectManager* manager = RandomSelectManager::instance.get();
    // The box arrives hidden, so it has to be activated here.
    if (SceneObject* box = manager->SelectRandomBoxSelect()) box->SetActive(true);
    // Records which panel paid, so the manager can tie the selection to it.
    manager->numberOfPurchaseAnimal = Object().name;
}

void UnlockCharacterButton::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("needMoney", needMoney);
    f.Field("needDiamond", needDiamond);
    f.Ref("button", button);
    f.Ref("diamondPurshaseButton", diamondPurshaseButton);
    f.Ref("buttonText", buttonText);
    f.Ref("diamondButtonText", diamondButtonText);
    f.Ref("wholeSaleButton", wholeSaleButton);
    f.Field("wholeSalebool", wholeSalebool);
    f.Field("colorGreen", colorGreen);
    f.Field("colorGrey", colorGrey);
    f.Action("CheckCharacterIsUnlocked", &UnlockCharacterButton::CheckCharacterIsUnlocked);
    f.Action("MoneyClicked", &UnlockCharacterButton::MoneyClicked);
    f.Action("DiamondClicked", &UnlockCharacterButton::DiamondClicked);
    f.Action("IsUnlocked", &UnlockCharacterButton::IsUnlocked);
}

}  // namespace hl
