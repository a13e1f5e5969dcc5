#include "core/money.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/gain_incoming.h"
#include "core/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/store/store_backend.h"

namespace hl {

HL_REGISTER_COMPONENT(Money);

void Money::Start() {
    PrefStore& store = Eng().Store();
    moneyKey_ = store.Resolve("Money");
    multiplierKey_ = store.Resolve("AnimalCompletedMultipilier");
    money = store.GetFloat(moneyKey_, 30.0f);
    // DNA is never negative: a forged or damaged balance below 0 reads as nothing.
    if (!(money >= 0)) {
        StoreDevLog("the saved DNA balance " + std::to_string(money) + " is negative; it reads as 0");
        money = 0;
    }
}

GainIncoming* Money::Income() {
    // Looked up again only when it went away.
    if (!income_) income_ = GainIncoming::OnGameManager(GetScene());
    return income_.get();
}

void Money::Update(float) {
    KeepFinite();
    if (moneyText) moneyText->text = ShortenedText(money);
    if (gainPerSecondText) {
        const GainIncoming* income = Income();
        const float g = income ? income->gains : 0.0f;
        const float m = income ? income->multipilier : 1.0f;
        gainPerSecondText->text = ShortenedText(g * m) + "/" + Eng().Texts().Get("sec");
    }
    PrefStore& store = Eng().Store();
    store.SetFloat(moneyKey_, money);
    if (incomeMultText) incomeMultText->text = FixedTwo(store.GetFloat(multiplierKey_, 1.0f)) + "x";
}

void Money::AddRevenueCostToMoney(float m) {
    money += m;
    KeepFinite();
}

void Money::SubstractionMoney(float m) {
    money -= m;
    KeepFinite();
}

void Money::KeepFinite() {
    // A balance that would overflow stops at the largest float, one below nothing at 0; one that is
    // no number at all goes back to the last balance saved, which is always finite.
    if (std::isnan(money)) money = moneyKey_ ? Eng().Store().GetFloat(moneyKey_, 30.0f) : 30.0f;
    if (money > std::numeric_limits<float>::max()) money = std::numeric_limits<float>::max();
    else if (!(money >= 0)) money = 0;
}

void Money::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("money", money);
    f.Ref("moneyText", moneyText);
    f.Ref("gainPerSecondText", gainPerSecondText);
    f.Ref("incomeMultText", incomeMultText);
    f.Action("AddRevenueCostToMoney", &Money::AddRevenueCostToMoney);
    f.Action("SubstractionMoney", &Money::SubstractionMoney);
}

}  // namespace hl
