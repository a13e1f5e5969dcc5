/*
 * Works out what one tap earns and pays it out on a press. Update reads the saved upgrade, counts
 * the owned parts and stores the payout each frame; ButtonClicked pays that stored value, so a new
 * part, upgrade or multiplier counts from the next Update on. The multiplier is shared state: the
 * triple-tap boost writes it from outside.
 */
#include "boosts/tap_button.h"

#include <cmath>

#include "boosts/tap_counter.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/number_text.h"
#include "core/product_class.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl {

HL_REGISTER_COMPONENT(TapButton);

void TapButton::Start() {
    if (Button* own = GetComponent<Button>()) button = own;
    if (SceneObject* label = Object().Child(0))
        if (Text* text = label->GetComponent<Text>()) buttonText = text;
    if (button) {
        Ref<TapButton> self(this);
        // The reference is tested inside the listener, so a press after the component is gone does
        // nothing.
        button->onClick.AddListener([self] {
            if (self) self->ButtonClicked();
        });
    }
    // A triple-tap boost restored before this start has already set the multiplier to 3.
    if (!(tapx3 && tapx3->Multipletime > 0)) multipilier = 1;
    // Resolved once, because Update reads this key every frame. With nothing saved the factor is
    // 1.
    upgradeKey_ = Eng().Store().Resolve("UpgradeMultiplier");
    upgradeMult = Eng().Store().GetFloat(upgradeKey_, 1.0f);
}

// For 100 parts, upgrade 1 and multiplier 1: 5 x 100 = 500, times 1.002^100 (about 1.221), gives
// about 610.6; multiplier 3 gives about 1831.7. With 0 parts a tap earns 0.
float TapButton::DnaPerTap(int32_t parts, float upgrade, int32_t multiplier) {
    const float n = static_cast<float>(parts);
    // The power of the float base, rounded to a float like every other step.
    const float power = static_cast<float>(std::pow(static_cast<double>(1.002f), static_cast<double>(n)));
    float product = static_cast<float>(multiplier) * 5.0f;
    product = product * n;
    product = upgrade * product;
    return power * product;
}

// Adds up the owned units of each product and skips empty entries; without gainIncoming the sum is
// 0.
int32_t TapButton::PartsOwned() const {
    int32_t n = 0;
    if (gainIncoming)
        for (const auto& part : gainIncoming->productList)
            if (part) n += part->owned;
    return n;
}

void TapButton::Update(float) {
    upgradeMult = Eng().Store().GetFloat(upgradeKey_, 1.0f);
    price = PartsOwned();
    purchase = DnaPerTap(price, upgradeMult, multipilier);
    // The shown value starts at -1, so the first frame writes the label even for a payout of 0;
    // later the text is rebuilt only on a change.
    if (buttonText && purchase != shownPurchase_) {
        buttonText->text = ShortenedText(purchase) + " / Tap";
        shownPurchase_ = purchase;
    }
}

void TapButton::ButtonClicked() {
    // The tap progress rewards count first, each from its own count.
    for (TapCounter* counter : LiveTapCounters(GetScene())) counter->IncreaseTapNumber();
    if (tapImage)
        if (auto* animation = tapImage->GetComponent<AnimationPlayer>()) animation->Play("TapImageAnim");
    // The DNA of the last computed frame.
    if (Money::Instance) Money::Instance->AddRevenueCostToMoney(purchase);
    if (DesignEvents::instance) DesignEvents::instance->TapClick();
    if (ParamEvents::instance) ParamEvents::instance->TapEvent();
    if (GameManager::instance) GameManager::instance->TapLike(Ref<SceneObject>(&Object()));
}

void TapButton::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("button", button);
    f.Ref("buttonText", buttonText);
    f.Field("price", price);
    f.Field("purchase", purchase);
    f.Field("upgradeMult", upgradeMult);
    f.Ref("gainIncoming", gainIncoming);
    f.Ref("tapImage", tapImage);
    f.Field("multipilier", multipilier);
    f.Ref("tapx3", tapx3);
    f.Action("ButtonClicked", &TapButton::ButtonClicked);
}

}  // namespace hl
