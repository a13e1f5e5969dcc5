/*
 * Holds the chosen purchase quantity, restores it from the store at start, cycles it on a click
 * and shows it as a label. A click changes only the number and its stored copy; the next Update
 * sees that it differs from shown_ and rewrites the text.
 */
#include "evolution/whole_sale_purchase_button.h"

#include <string>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(WholeSalePurchaseButton);

namespace {
constexpr const char* kKey = "WholeSalePurchase";
bool IsQuantity(int32_t q) { return q == 1 || q == 10 || q == 100; }
}  // namespace

void WholeSalePurchaseButton::Start() {
    // A stored value that is not a quantity leaves the scene value in place.
    const int32_t stored = Eng().Store().GetInt(kKey, 1);
    if (IsQuantity(stored)) {
        wholeSale = stored;
        Eng().Store().SetInt(kKey, wholeSale);
    }
}

void WholeSalePurchaseButton::Update(float) {
    // Since shown_ starts at 0, a quantity of 1 gets its label on the first frame; later frames
    // skip the string work unless something changed.
    if (wholeSalePurchaseText && (shown_ != wholeSale || wholeSalePurchaseText->text.empty())) {
        wholeSalePurchaseText->text = "x" + std::to_string(wholeSale);
        shown_ = wholeSale;
    }
}

void WholeSalePurchaseButton::ButtonClicked() {
    Eng().GetHaptics().LightPulse();
    // A scene value such as 5 gets the pulse but neither advances nor is saved.
    if (!IsQuantity(wholeSale)) return;
    wholeSale = wholeSale == 1 ? 10 : wholeSale == 10 ? 100 : 1;
    Eng().Store().SetInt(kKey, wholeSale);
}

void WholeSalePurchaseButton::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("wholeSalePurchaseText", wholeSalePurchaseText);
    f.Field("wholeSale", wholeSale);
    f.Action("ButtonClicked", &WholeSalePurchaseButton::ButtonClicked);
}

}  // namespace hl
