// The tap upgrade panel: DNA buys +0.1 on the tap multiplier, each level three times dearer than the
// last; the panel's bonus-claim button grants a level for free.
#pragma once

#include <string>

#include "core/price_paint.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"
#include "platform/store/pref_store.h"

namespace hl {

class IncreaseTapButtonGain : public PricePaint {
    HL_COMPONENT(IncreaseTapButtonGain)

    Ref<Text> currentRevenueMultipilier;
    Ref<Text> buttonText;          // found at start: the text of the purchase button's first child
    Ref<Button> purchaseButton;    // its second child holds the DNA icon
    Ref<Button> adButton;          // its reward, ButtonClickedAd, is bound in the scene
    float needMoney = 0;     // the price of the next level
    float increaseMult = 0;  // kept for the scene; nothing reads it

    void Start() override;
    void Update(float dt) override;

    void ButtonClicked();
    void ButtonClickedAd();

    // The DNA price of the next upgrade at level L: 125000 at level 1, else 3^L x 125000.
    static float PriceAtLevel(float level);

    void Describe(Fields& f) override;

private:
    Image* DnaIcon() const;
    void RaiseLevel();
    // The store, with the two keys resolved on first use (an action may come before the start).
    PrefStore& Store();
    float Level();

    PrefStore::Key multiplierKey_, levelKey_;
};

}  // namespace hl
