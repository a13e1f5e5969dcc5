// The buy panel of one animal part: its price button, progress bar, revenue line and discount badge.
// It sits on the part's scene object next to the part's ProductClass; the object's parent is the
// animal container, whose name leads the part's saved key.
#pragma once

#include <cstdint>
#include <string>

#include "evolution/evolution_support.h"
#include "evolution/part_discount.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class ProductClass;

class AnimalProduct : public Component {
    HL_COMPONENT(AnimalProduct)

    Ref<Text> buttonText;
    Ref<Text> barText;
    Ref<Text> revenueText;
    Ref<Button> button;  // the panel's first child
    Ref<Image> barImage;
    int32_t needToFinish = 0;
    float nextCost = 0;  // the price of the next press: quantity and discount included
    int32_t wholeSale = 1;  // the multi-buy quantity: the parts one press buys, 1, 10 or 100
    InternedName oldbuttonImage, oldDnaImage, oldpanelImage;
    InternedName greydnaImage, greypanelImage;
    Ref<Image> dnaImage;
    InternedName doneJobImage;
    Ref<SceneObject> lightining1, lightining2;
    Ref<SceneObject> boostlightining1, boostlightining2;
    Ref<SceneObject> lightiningParticle1, lightiningParticle2;
    Ref<SceneObject> boostlightiningParticle1, boostlightiningParticle2;
    bool isFinish = false;  // set once the part is finished; never cleared
    Color color;
    float halfPurchase = 1;  // not a purchase: the price factor, 0.5 while the discount runs, else 1
    Ref<SceneObject> discountImage;  // the panel's last child

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // The purchase of one, ten or a hundred parts, bound to the buy button's click.
    void ButtonPressed();
    // The price of `num` parts bought at once from the current owned count.
    float CalculateWholeSalePurchase(float num);

    void SetPurchaseButtonText();
    void SetBarStatus();
    void SetButtonColor();
    void CheckPurchaseIsFinish();
    void SetActiveDiscountImage();
    void SetLigthinings();
    void PlayLightiningParticles();
    void PlayLightiningAnim();

    ProductClass* Product() const { return product_.get(); }

    void Describe(Fields& f) override;

private:
    void Buy(int32_t parts);

    Ref<ProductClass> product_;
    Ref<SceneObject> container_;
    Image* panelImage_ = nullptr;
    Image* buttonImage_ = nullptr;
    DiscountReader discount_;
    // What the labels show, so that they are formatted again only when their numbers change.
    bool priceShown_ = false, revenueShown_ = false, barShown_ = false;
    float shownPrice_ = 0, shownRevenue_ = 0;
    int32_t shownOwned_ = 0, shownNeed_ = 0;
    std::string shownLanguage_;
};

}  // namespace hl
