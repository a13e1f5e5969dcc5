// A revenue-boost panel: each level multiplies the DNA per second of every part on the panel's layer
// by 0.1 more, at a DNA price that triples with each level. The layer name of the panel's scene
// object is the saved factor that the income engine reads for the parts of that layer.
#pragma once

#include <string>

#include "core/price_paint.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class AnimalPartBoost : public PricePaint {
    HL_COMPONENT(AnimalPartBoost)

    Ref<Text> currentRevenueMultipilier;
    Ref<Text> buttonText;  // taken at start from the buy button's child 0
    Ref<Button> purchaseButton;
    float needMoney = 10000;

    void Start() override;
    void Update(float dt) override;

    void ButtonClicked();
    void ButtonClickedWithAd();

    // The saved factor and level of this panel's layer, each 1 when absent or unusable.
    float Factor();
    float Level();
    // The price of the next level: 10000 while the factor is 1, else 3^level x 10000.
    float Price();

    void Describe(Fields& f) override;

private:
    void AddLevel();
    Image* DnaIcon() const;
    std::string shownText_;
    float shownFactor_ = -1;
};

}  // namespace hl
