/*
 * Sells levels of a revenue factor kept in the store under the panel's layer name. Update paints
 * the panel and its labels, then renews needMoney from the saved level, and that is the price
 * ButtonClicked compares and charges. Both click methods end in AddLevel, the one place here that
 * writes the factor and the level, so panels on the same layer share their progress.
 */
#include "evolution/boost/animal_part_boost.h"

#include <cmath>

#include "core/gain_incoming.h"
#include "core/money.h"
#include "core/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(AnimalPartBoost);

namespace {
float Balance() { return Money::Instance ? Money::Instance->money : 0.0f; }
}  // namespace

Image* AnimalPartBoost::DnaIcon() const {
    SceneObject* icon = purchaseButton ? purchaseButton->Object().Child(1) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

void AnimalPartBoost::Start() {
    needMoney = Price();
    if (!purchaseButton) return;
    if (SceneObject* label = purchaseButton->Object().Child(0)) buttonText = label->GetComponent<Text>();
    SceneObject* parent = purchaseButton->Object().Parent();
    TakeAffordableLook(DnaIcon(), parent ? parent->GetComponent<Image>() : nullptr);
    // The listener holds a Ref that it tests, not a bare this, as the button is an object of its
    // own and may outlive the panel.
    Ref<AnimalPartBoost> self(this);
    purchaseButton->onClick.AddListener([self] {
        if (self) self->ButtonClicked();
    });
}

// An untouched layer costs 10000. The first purchase makes the level 2 and the factor 1.1, so the
// next price is 3^2 x 10000 = 90000, then 270000.
float AnimalPartBoost::Price() {
    // 3^level in double precision, to a 32-bit float, then times 10000.
    return Factor() == 1.0f ? 10000.0f : static_cast<float>(std::pow(3.0, static_cast<double>(Level()))) * 10000.0f;
}

float AnimalPartBoost::Factor() { return UsableLayerFactor(Eng().Store().GetFloat(Object().layer, 1.0f)); }

float AnimalPartBoost::Level() {
    const float level = Eng().Store().GetFloat(Object().layer + "Level", 1.0f);
    // The finite test is needed for infinity, which would pass the comparison with 1.
    return std::isfinite(level) && level >= 1 ? level : 1.0f;
}

void AnimalPartBoost::Update(float) {
    SetPanelColor(needMoney, purchaseButton.get(), DnaIcon());
    const float factor = Factor();
    // shownFactor_ starts at -1, so a first factor of 1 still counts as a change and gets written.
    if (currentRevenueMultipilier && factor != shownFactor_) {
        currentRevenueMultipilier->text = "Current: " + FixedTwo(factor);
        shownFactor_ = factor;
    }
    if (buttonText) {
        std::string price = ShortenedText(needMoney);
        if (price != shownText_) buttonText->text = shownText_ = std::move(price);
    }
    needMoney = Price();
}

// Builds on the checked values from Level and Factor, so an unusable saved number is replaced by a
// usable one with the next level.
void AnimalPartBoost::AddLevel() {
    PrefStore& store = Eng().Store();
    store.SetFloat(Object().layer + "Level", Level() + 1);
    store.SetFloat(Object().layer, Factor() + 0.1f);
}

void AnimalPartBoost::ButtonClicked() {
    // The balance must exceed the price: exactly 10000 does not buy at 10000. Without a Money
    // instance the balance is 0, below anything Price returns, so the pointer is set when it is
    // used below.
    if (!(Balance() > needMoney)) return;
    Eng().GetHaptics().LightPulse();
    Money::Instance->SubstractionMoney(needMoney);
    AddLevel();
}

// Grants the level with no balance test and no charge. The price still rises, as it follows the
// saved level.
void AnimalPartBoost::ButtonClickedWithAd() {
    Eng().GetHaptics().LightPulse();
    AddLevel();
}

void AnimalPartBoost::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("currentRevenueMultipilier", currentRevenueMultipilier);
    f.Ref("buttonText", buttonText);
    f.Ref("purchaseButton", purchaseButton);
    DescribePaint(f);
    f.Field("needMoney", needMoney);
    f.Action("ButtonClicked", &AnimalPartBoost::ButtonClicked);
    f.Action("ButtonClickedWithAd", &AnimalPartBoost::ButtonClickedWithAd);
    f.Action("SetPanelColor", &AnimalPartBoost::SetPanelColor);
    f.Action("Factor", &AnimalPartBoost::Factor);
    f.Action("Level", &AnimalPartBoost::Level);
}

}  // namespace hl
