#include "boosts/increase_tap_button_gain.h"

#include <cmath>

#include "core/money.h"
#include "core/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(IncreaseTapButtonGain);

namespace {

float Balance() { return Money::Instance ? Money::Instance->money : 0.0f; }

}  // namespace

float IncreaseTapButtonGain::PriceAtLevel(float level) {
    // Level 1 stands outside the power rule: it costs 125000, level 2 costs 9 x 125000 = 1125000
    // and level 3 costs 3375000. The exact comparison works because levels start at 1 and grow by
    // whole steps.
    if (level == 1) return 125000.0f;
    return static_cast<float>(std::pow(3.0, static_cast<double>(level))) * 125000.0f;
}

Image* IncreaseTapButtonGain::DnaIcon() const {
    SceneObject* icon = purchaseButton ? purchaseButton->Object().Child(1) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

void IncreaseTapButtonGain::Start() {
    TakeAffordableLook(DnaIcon(), GetComponent<Image>());
    if (purchaseButton) {
        Ref<IncreaseTapButtonGain> self(this);
        purchaseButton->onClick.AddListener([self] {
            if (self) self->ButtonClicked();
        });
        if (SceneObject* label = purchaseButton->Object().Child(0))
            if (Text* text = label->GetComponent<Text>()) buttonText = text;
    }
    // Priced from the start, so that no frame offers a level for nothing.
    needMoney = PriceAtLevel(Level());
}

PrefStore& IncreaseTapButtonGain::Store() {
    PrefStore& store = Eng().Store();
    // levelKey_ stands for both keys, so the two must be resolved together.
    if (!levelKey_) {
        multiplierKey_ = store.Resolve("UpgradeMultiplier");
        levelKey_ = store.Resolve("UpgradeMultiplierLevel");
    }
    return store;
}

// A store with no entry yet counts as level 1.
float IncreaseTapButtonGain::Level() { return Store().GetFloat(levelKey_, 1.0f); }

void IncreaseTapButtonGain::Update(float) {
    PrefStore& store = Store();
    // The colours and the label show the price of the previous frame; it is recomputed last.
    SetPanelColor(needMoney, purchaseButton.get(), DnaIcon());
    if (currentRevenueMultipilier)
        currentRevenueMultipilier->text = "Current: " + FixedTwo(store.GetFloat(multiplierKey_, 1.0f)) + "x";
    if (buttonText) buttonText->text = ShortenedText(needMoney);
    needMoney = PriceAtLevel(Level());
}

void IncreaseTapButtonGain::ButtonClicked() {
    // The price of the level as it is now, even when no frame has run since the last level
    // (a second press within one frame must not buy at the old price).
    needMoney = PriceAtLevel(Level());
    // The price is above 0 and the balance is 0 without a Money instance, so passing this test
    // also means that Money::Instance can be used below.
    if (!(Balance() > needMoney)) return;
    Eng().GetHaptics().LightPulse();
    Money::Instance->SubstractionMoney(needMoney);
    RaiseLevel();
}

void IncreaseTapButtonGain::ButtonClickedAd() { RaiseLevel(); }

void IncreaseTapButtonGain::RaiseLevel() {
    PrefStore& store = Store();
    // Multiplier and level rise together: from the defaults, three purchases give about 1.3 and
    // level 4. The new price follows from the stored level, so nothing else needs updating here.
    store.SetFloat(multiplierKey_, store.GetFloat(multiplierKey_, 1.0f) + 0.1f);
    store.SetFloat(levelKey_, store.GetFloat(levelKey_, 1.0f) + 1.0f);
}

void IncreaseTapButtonGain::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("currentRevenueMultipilier", currentRevenueMultipilier);
    f.Ref("buttonText", buttonText);
    f.Ref("purchaseButton", purchaseButton);
    f.Ref("adButton", adButton);
    DescribePaint(f);
    f.Field("needMoney", needMoney);
    f.Field("increaseMult", increaseMult);
    f.Action("ButtonClicked", &IncreaseTapButtonGain::ButtonClicked);
    f.Action("ButtonClickedAd", &IncreaseTapButtonGain::ButtonClickedAd);
    f.Action("SetPanelColor", &IncreaseTapButtonGain::SetPanelColor);
}

}  // namespace hl
