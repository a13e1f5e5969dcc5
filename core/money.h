// The DNA balance: the soft currency, a 32-bit float, shown and saved every frame.
#pragma once

#include "platform/scene/scene_singleton.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class GainIncoming;

class Money : public SceneSingleton<Money, SecondInstance::DestroysItsObject> {
    HL_COMPONENT(Money)

    static inline const Ref<Money>& Instance = LiveInstance;

    float money = 0;
    Ref<Text> moneyText;
    Ref<Text> gainPerSecondText;
    Ref<Text> incomeMultText;

    void Start() override;
    void Update(float dt) override;

    // Neither checks anything: every spender compares the balance with its price first.
    void AddRevenueCostToMoney(float m);
    void SubstractionMoney(float m);

    void Describe(Fields& f) override;

private:
    GainIncoming* Income();
    void KeepFinite();

    Ref<GainIncoming> income_;
    PrefStore::Key moneyKey_, multiplierKey_;
};

}  // namespace hl
