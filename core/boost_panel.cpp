/*
 * Sells two upgrades of the offline income, its percentage and its time span, each at a price 1.85
 * times the last one. The last price is kept both in a field and in the store, and the next price
 * is derived from it on every tick and again on every press. A purchase checks balance and
 * ceiling, raises the value, records the price and then takes the DNA; a bonus claim goes through
 * the same raise without the balance check or the charge. The current percentage and time live on
 * offlineIncoming, and without it no upgrade happens.
 */
#include "core/boost_panel.h"

#include "core/gain_incoming.h"
#include "core/money.h"
#include "core/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(BoostPanel);

namespace {

// Without a money object the balance is 0, so the positive prices cannot be met.
float Balance() { return Money::Instance ? Money::Instance->money : 0.0f; }

// The ceilings, in the game's 32-bit arithmetic.
bool PercentCompleted(float percent) { return percent > 50; }
// True from 79267 s on: 79267 x 1.09 is about 86401, just over the 86400 s of a day.
bool TimeCompleted(int32_t seconds) { return static_cast<float>(seconds) * 1.09f > 86400; }
// Holds up to 78545 s (x 1.1 = 86399.5). The tested 10 % is more than the 4 % that RaiseTime adds,
// so the result stays under a day: 78545 + 3141 = 81686.
bool TimeCanGrow(int32_t seconds) { return static_cast<float>(seconds) * 1.1f < 86400; }

}  // namespace

// The icon is the button's second child; a missing button, child or image gives null.
Image* BoostPanel::DnaIcon(const Ref<Button>& b) {
    SceneObject* icon = b ? b->Object().Child(1) : nullptr;
    return icon ? icon->GetComponent<Image>() : nullptr;
}

// The background belongs to the button's parent, not to the button itself.
Image* BoostPanel::Background(const Ref<Button>& b) {
    SceneObject* parent = b ? b->Object().Parent() : nullptr;
    return parent ? parent->GetComponent<Image>() : nullptr;
}

void BoostPanel::Start() {
    Ref<BoostPanel> self(this);
    if (increaseOfflinePercentButton)
        increaseOfflinePercentButton->onClick.AddListener([self] {
            // The reference is tested at the press, so a listener that outlives the panel does
            // nothing.
            if (self) self->IncreaseOfflinePercent();
        });
    if (increaseOfflineTimeButton)
        increaseOfflineTimeButton->onClick.AddListener([self] {
            if (self) self->IncreaseOfflineTime();
        });
    // The look is taken from the percentage button alone, though FixedUpdate colours both buttons.
    TakeAffordableLook(DnaIcon(increaseOfflinePercentButton), Background(increaseOfflinePercentButton));
    PrefStore& store = Eng().Store();
    // The store holds the last price, not the next one, so UpdatePrices must follow. With nothing
    // saved the first offer costs 270270 x 1.85, about 499999.5.
    _nextIncreaseOfflinePercentMoney = store.GetFloat("IncreaseOfflinePercentMoney", 270270.0f);
    _nextIncreaseOfflineTimeMoney = store.GetFloat("IncreaseOfflineTimeMoney", 270270.0f);
    UpdatePrices();
}

void BoostPanel::UpdatePrices() {
    // The product first, then the division: 270270 gives 499999.53125.
    nextIncreaseOfflinePercentMoney = _nextIncreaseOfflinePercentMoney * 185.0f / 100.0f;
    // Derived from the underscore field and never fed back into it, so repeated calls do not
    // compound the price; only a raise moves the base.
    nextIncreaseOfflineTimeMoney = _nextIncreaseOfflineTimeMoney * 185.0f / 100.0f;
}

// The prices come first, because the colours and the labels below both use them.
void BoostPanel::FixedUpdate() {
    UpdatePrices();
    SetPanelColor(nextIncreaseOfflinePercentMoney, increaseOfflinePercentButton.get(), DnaIcon(increaseOfflinePercentButton));
    SetPanelColor(nextIncreaseOfflineTimeMoney, increaseOfflineTimeButton.get(), DnaIcon(increaseOfflineTimeButton));
    SetText();
}

// The wholesale button is hidden while the panel is open and ClosePanel brings it back, so the two
// methods must stay paired.
void BoostPanel::BoostPanelClicked() {
    Eng().GetHaptics().LightPulse();
    Object().SetActive(true);
    if (wholeSaleButton) wholeSaleButton->SetActive(false);
}

void BoostPanel::ClosePanel() {
    Eng().GetHaptics().LightPulse();
    Object().SetActive(false);
    if (wholeSaleButton) wholeSaleButton->SetActive(true);
}

// Without offlineIncoming both values read 0, so the buttons show prices instead of "Completed".
void BoostPanel::SetText() {
    const float percent = offlineIncoming ? offlineIncoming->gainPercent : 0.0f;
    const int32_t seconds = offlineIncoming ? offlineIncoming->offlineTime : 0;
    if (currentOfflinePercent) currentOfflinePercent->text = "Current: % " + GeneralText(percent);
    if (currentOfflineTime) currentOfflineTime->text = TimeOfDayText(seconds);
    if (buttoncurrentOfflinePercent) {
        if (PercentCompleted(percent)) {
            buttoncurrentOfflinePercent->text = "Completed";
            buttoncurrentOfflinePercent->fontSize = 110;
        } else {
            buttoncurrentOfflinePercent->text = ShortenedText(nextIncreaseOfflinePercentMoney);
        }
    }
    if (buttoncurrentOfflineTime) {
        if (TimeCompleted(seconds)) {
            buttoncurrentOfflineTime->text = "Completed";
            buttoncurrentOfflineTime->fontSize = 110;
        } else {
            buttoncurrentOfflineTime->text = ShortenedText(nextIncreaseOfflineTimeMoney);
        }
    }
}

void BoostPanel::IncreaseOfflinePercent() {
    if (!offlineIncoming) return;
    // The price follows the last one paid even when no tick has run since (the first frame after
    // opening, or a second press within one tick): it is never 0 and never the old one.
    UpdatePrices();
    const float price = nextIncreaseOfflinePercentMoney;
    // The ceiling is tested before the raise, so the last step may pass it: 49 is accepted and
    // becomes 52.43, after which the upgrade is refused.
    if (Balance() < price || offlineIncoming->gainPercent >= 50) return;
    Eng().GetHaptics().LightPulse();
    // The amount tested above is also the one recorded as the new base and charged. A second press
    // within the same tick therefore faces about 924999 after a first one at about 499999.5.
    RaisePercent(price);
    if (Money::Instance) Money::Instance->SubstractionMoney(price);
}

void BoostPanel::IncreaseOfflineTime() {
    if (!offlineIncoming) return;
    UpdatePrices();
    const float price = nextIncreaseOfflineTimeMoney;
    // Both refusals come before the pulse, so a rejected press gives no feedback and changes
    // nothing.
    if (Balance() < price || !TimeCanGrow(offlineIncoming->offlineTime)) return;
    Eng().GetHaptics().LightPulse();
    RaiseTime(price);
    if (Money::Instance) Money::Instance->SubstractionMoney(price);
}

// The bonus claims: the same upgrade within the same ceiling, with no DNA test and nothing spent. It
// counts as a level bought at the current price, so the next price rises as after a purchase.
void BoostPanel::AdIncreaseOfflinePercent() {
    if (!offlineIncoming || offlineIncoming->gainPercent >= 50) return;
    UpdatePrices();
    RaisePercent(nextIncreaseOfflinePercentMoney);
}

void BoostPanel::AdIncreaseOfflineTime() {
    if (!offlineIncoming || !TimeCanGrow(offlineIncoming->offlineTime)) return;
    // The price is refreshed although nothing is paid, because RaiseTime records it as the base of
    // the next one.
    UpdatePrices();
    RaiseTime(nextIncreaseOfflineTimeMoney);
}

// Grows by 7 % of the current value, so 10 becomes 10.7 and 0 would stay 0. Callers check the
// ceiling; this method does not.
void BoostPanel::RaisePercent(float price) {
    offlineIncoming->gainPercent += offlineIncoming->gainPercent * 0.07f;
    PrefStore& store = Eng().Store();
    store.SetFloat("IncreaseOfflinePercentMoney", price);
    // The field must change with the store: UpdatePrices reads only the field, and a stale one
    // would offer the old price again until the next Start.
    _nextIncreaseOfflinePercentMoney = price;
    // A missing level counts as 1, so the first raise stores 2.
    store.SetFloat("IncreaseOfflinePercentLevel", store.GetFloat("IncreaseOfflinePercentLevel", 1.0f) + 1);
}

void BoostPanel::RaiseTime(float price) {
    // The added 4 % is cut to whole seconds: 3610 s gains 144, not 144.4, and a very small time
    // such as 10 s would gain nothing.
    offlineIncoming->offlineTime += static_cast<int32_t>(static_cast<float>(offlineIncoming->offlineTime) * 0.04f);
    PrefStore& store = Eng().Store();
    store.SetFloat("IncreaseOfflineTimeMoney", price);
    _nextIncreaseOfflineTimeMoney = price;
    store.SetFloat("IncreaseOfflineTimeLevel", store.GetFloat("IncreaseOfflineTimeLevel", 1.0f) + 1);
}

void BoostPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("offlineIncoming", offlineIncoming);
    f.Ref("wholeSaleButton", wholeSaleButton);
    f.Ref("increaseOfflinePercentButton", increaseOfflinePercentButton);
    f.Ref("increaseOfflineTimeButton", increaseOfflineTimeButton);
    f.Ref("currentOfflinePercent", currentOfflinePercent);
    f.Ref("currentOfflineTime", currentOfflineTime);
    f.Ref("buttoncurrentOfflinePercent", buttoncurrentOfflinePercent);
    f.Ref("buttoncurrentOfflineTime", buttoncurrentOfflineTime);
    f.Field("nextIncreaseOfflinePercentMoney", nextIncreaseOfflinePercentMoney);
    f.Field("nextIncreaseOfflineTimeMoney", nextIncreaseOfflineTimeMoney);
    f.Field("_nextIncreaseOfflinePercentMoney", _nextIncreaseOfflinePercentMoney);
    f.Field("_nextIncreaseOfflineTimeMoney", _nextIncreaseOfflineTimeMoney);
    DescribePaint(f);
    f.Action("BoostPanelClicked", &BoostPanel::BoostPanelClicked);
    f.Action("ClosePanel", &BoostPanel::ClosePanel);
    f.Action("IncreaseOfflinePercent", &BoostPanel::IncreaseOfflinePercent);
    f.Action("IncreaseOfflineTime", &BoostPanel::IncreaseOfflineTime);
    f.Action("AdIncreaseOfflinePercent", &BoostPanel::AdIncreaseOfflinePercent);
    f.Action("AdIncreaseOfflineTime", &BoostPanel::AdIncreaseOfflineTime);
    f.Action("SetText", &BoostPanel::SetText);
    f.Action("SetPanelColor", &BoostPanel::SetPanelColor);
}

}  // namespace hl
