// The offline upgrades panel: DNA buys a higher offline percentage and a longer offline cap, each
// purchase 1.85 times dearer than the last, up to a ceiling after which the button reads "Completed".
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class GainIncoming;

class BoostPanel : public Component {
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
    std::string olddnaImage, oldpanelmage;  // taken from the scene at start
    std::string greyDnaImage, greyPanelImage;
    Color colorGreen{0.30f, 0.69f, 0.31f, 1};
    Color colorGrey{0.6f, 0.6f, 0.6f, 1};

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
    void SetPanelColor(float m, Button* b, Image* dna);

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
