// The offline upgrades panel: DNA buys a higher offline percentage and a longer offline cap, each
// purchase 1.85 times dearer than the last, up to a ceiling after which the button reads "Completed".
#pragma once

#include <string>

#include "core/price_paint.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class GainIncoming;

class BoostPanel : public PricePaint {
    HL_COMPONENT(BoostPanel)

    Ref<GainIncoming> offlineIncoming;
    Ref<SceneObject> wholeSaleButton;
    Ref<Button> increaseOfflinePercentButton;  // its second child holds the DNA icon
    Ref<Button> increaseOfflineTimeButton;
    Ref<Text> currentOfflinePercent;
    Ref<Text> currentOfflineTime;
    Ref<Text> buttoncurrentOfflinePercent;  // the percentage after the next upgrade
    Ref<Text> buttoncurrentOfflineTime;     // the cap after the next upgrade
    float nextIncreaseOfflinePercentMoney = 0;  // current prices
    float nextIncreaseOfflineTimeMoney = 0;  // a price in DNA, not a time
    float _nextIncreaseOfflinePercentMoney = 270270;  // prices last paid
    float _nextIncreaseOfflineTimeMoney = 270270;

    void Start() override;
    void FixedUpdate() override;

    void BoostPanelClicked();
    void ClosePanel();
    void IncreaseOfflinePercent();
    void IncreaseOfflineTime();
    // The rewards of the panel's two bonus-claim buttons: one upgrade each, free.
    void AdIncreaseOfflinePercent();
    void AdIncreaseOfflineTime();
    void SetText();

    void Describe(Fields& f) override;

private:
    void UpdatePrices();
    // One upgrade, recorded as bought at `price` (its level and last price written at once).
    void RaisePercent(float price);
    void RaiseTime(float price);
    static Image* DnaIcon(const Ref<Button>& b);
    static Image* Background(const Ref<Button>& b);
};

}  // namespace hl
