/*
 * Switches a buy button's panel, tint and DNA icon between two looks by comparing a price with the
 * DNA balance; TakeAffordableLook has to run before the first painting, or a greyed sprite could
 * be stored as the affordable one.
 */
#include "core/price_paint.h"

#include "core/money.h"
#include "platform/scene/scene_object.h"

namespace hl {

void PricePaint::SetPanelColor(float m, Button* b, Image* dna) {
    if (!b || !b->Object().ActiveInHierarchy()) return;
    const float balance = Money::Instance ? Money::Instance->money : 0.0f;
    // A price equal to the balance is affordable; without a Money the balance is 0, so any price
    // above 0 paints grey.
    const bool affordable = !(m > balance);
    if (SceneObject* parent = b->Object().Parent())
        if (Image* panel = parent->GetComponent<Image>()) panel->sprite = affordable ? oldpanelmage : greyPanelImage;
    if (Image* tint = b->GetComponent<Image>()) tint->color = affordable ? colorGreen : colorGrey;
    if (dna) dna->sprite = affordable ? olddnaImage : greyDnaImage;
}

void PricePaint::TakeAffordableLook(const Image* dna, const Image* panel) {
    if (dna) olddnaImage = dna->sprite;
    if (panel) oldpanelmage = panel->sprite;
}

void PricePaint::DescribePaint(Fields& f) {
    f.Field("olddnaImage", olddnaImage);
    f.Field("oldpanelmage", oldpanelmage);
    f.Field("greyDnaImage", greyDnaImage);
    f.Field("greyPanelImage", greyPanelImage);
    f.Field("colorGreen", colorGreen);
    f.Field("colorGrey", colorGrey);
}

}  // namespace hl
