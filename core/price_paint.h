// A panel whose buy button is painted by whether its DNA price can be paid (the offline upgrades, a
// layer's revenue boost, the tap upgrade): the affordable look taken from the scene at start, the
// grey look from the scene's fields.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class PricePaint : public Component {
public:
    std::string olddnaImage, oldpanelmage;  // the affordable look, taken from the scene at start
    std::string greyDnaImage, greyPanelImage;
    Color colorGreen{0.30f, 0.69f, 0.31f, 1};
    Color colorGrey{0.6f, 0.6f, 0.6f, 1};

    // Paints the shown button `b` for a price of `m` DNA: the panel behind it (its parent's image),
    // its own tint and its DNA icon take the affordable look while the balance reaches the price.
    void SetPanelColor(float m, Button* b, Image* dna);

protected:
    // The affordable look as the scene gives it: the DNA icon's and the panel's sprites.
    void TakeAffordableLook(const Image* dna, const Image* panel);
    void DescribePaint(Fields& f);
};

}  // namespace hl
