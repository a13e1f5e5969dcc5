/*
 * Runs the buy panel of one part by polling: each Update reads the discount and the multi-buy
 * quantity, derives the price of the next press, and refreshes labels, bar and sprites from it. A
 * click goes through ButtonPressed, which decides how many parts to buy, to Buy, which charges the
 * price last computed and plays the effects. nextCost is the state they share, so
 * SetPurchaseButtonText has to run after the quantity and discount are read. Once the owned count
 * reaches needToFinish, the panel takes on its finished look and further presses buy nothing.
 */
#include "evolution/animal_product.h"

#include <cmath>

#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/level_script.h"
#include "core/money.h"
#include "core/number_text.h"
#include "core/product_class.h"
#include "evolution/whole_sale_purchase_button.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(AnimalProduct);

namespace {
constexpr Color kGreyTint{0.5f, 0.5f, 0.5f, 1};

void SetSprite(Image* image, const InternedName& sprite) {
    if (image && image->sprite != sprite) image->sprite = sprite;
}

void PlayParticles(SceneObject* particles) {
    if (!particles) return;
    particles->SetActive(true);
    if (auto* effect = particles->GetComponent<ParticleEffect>()) effect->Play();
}

void PlayState(SceneObject* lightning, const std::string& state) {
    if (!lightning) return;
    if (auto* player = lightning->GetComponent<AnimationPlayer>()) player->Play(state);
}
}  // namespace

// The part joins the income engine's list only here, so the engine's instance has to be set before
// this runs.
void AnimalProduct::Awake() {
    product_ = GetComponent<ProductClass>();
    if (product_ && GainIncoming::instance) GainIncoming::instance->productList.push_back(product_);
}

void AnimalProduct::Start() {
    if (button) button->onClick.AddListener([this] { ButtonPressed(); });
    container_ = Object().Parent();
    if (product_) {
        // Loads the saved count before asking for the cost; a part with no saved count starts at
        // 0.
        product_->owned = Eng().Store().GetInt(product_->SavedKey(), 0);
        product_->CalculateCurrentCost();
    }
    // When the lab is found, this replaces lightning references that the scene data filled in.
    SetLigthinings();
    // The count is tested first because a panel without children has no last index to take.
    discountImage = Object().ChildCount() ? Object().Child(Object().ChildCount() - 1) : nullptr;
    panelImage_ = GetComponent<Image>();
    buttonImage_ = button ? button->GetComponent<Image>() : nullptr;
}

void AnimalProduct::Update(float) {
    if (!product_) return;
    // Repeats the search while neither lightning object is known, for example when the lab was not
    // there at Start.
    if (!lightining1 && !lightining2) SetLigthinings();
    // A finished part keeps the sprite set by CheckPurchaseIsFinish. Colouring it here too would
    // swap the panel sprite twice in every frame.
    if (product_->owned < needToFinish) SetButtonColor();
    // The discount and the quantity are both inputs of the price, so they are read before
    // SetPurchaseButtonText below.
    halfPurchase = discount_.Read(GetScene());
    if (WholeSalePurchaseButton::instance) wholeSale = WholeSalePurchaseButton::instance->wholeSale;
    const float revenue = product_->initialRevenue * 2.0f;
    // The language is compared as well because the unit is translated. The flag forces the first
    // write, even when the revenue is 0 and equals the initial shownRevenue_.
    if (revenueText && (!revenueShown_ || revenue != shownRevenue_ || Eng().Texts().Language() != shownLanguage_)) {
        revenueText->text = ShortenedText(revenue) + "/" + Eng().Texts().Get("sec");
        revenueShown_ = true;
        shownRevenue_ = revenue;
        shownLanguage_ = Eng().Texts().Language();
    }
    SetPurchaseButtonText();
    SetBarStatus();
    CheckPurchaseIsFinish();
    SetActiveDiscountImage();
}

// Sums a geometric series that starts at the cost of the next part. With initialCost 100,
// coefficient 2, 1 owned and num 3, the first part costs 200 and the sum is 200 x (8 - 1) / (2 -
// 1) = 1400, which is 200 + 400 + 800.
float AnimalProduct::CalculateWholeSalePurchase(float num) {
    if (!product_) return 0;
    const float c = product_->coefficient;
    const float first = product_->initialCost * std::pow(c, static_cast<float>(product_->owned));
    // A flat series (a coefficient of exactly 1) has no geometric sum: every part costs the same.
    if (c == 1.0f) return first * num;
    return first * (std::pow(c, num) - 1.0f) / (c - 1.0f);
}

// Sets nextCost, which SetButtonColor compares with the balance and Buy charges. It is computed
// even without a label, as only the text depends on buttonText.
void AnimalProduct::SetPurchaseButtonText() {
    if (!product_) return;
    float base;
    if (wholeSale == 1) {
        base = product_->nextCost;
    } else {
        int32_t n = wholeSale;
        // Prices only the parts that are left: with 95 of 100 owned and a quantity of 10, n
        // becomes 5. ButtonPressed caps its count the same way, and the two must agree or the
        // player pays for a different number of parts than they get. For a finished part n is 0
        // and so is the price.
        if (product_->owned + n > needToFinish) n = needToFinish - product_->owned;
        base = CalculateWholeSalePurchase(static_cast<float>(n));
    }
    // The discount applies to the whole batch: a base of 1400 at a factor of 0.5 gives 700.
    nextCost = base * halfPurchase;
    if (buttonText && (!priceShown_ || nextCost != shownPrice_)) {
        buttonText->text = ShortenedText(nextCost);
        priceShown_ = true;
        shownPrice_ = nextCost;
    }
}

void AnimalProduct::SetBarStatus() {
    if (!product_) return;
    const int32_t owned = product_->owned;
    if (barText && (!barShown_ || owned != shownOwned_ || needToFinish != shownNeed_)) {
        barText->text = std::to_string(owned) + " / " + std::to_string(needToFinish);
        barShown_ = true;
        shownOwned_ = owned;
        shownNeed_ = needToFinish;
    }
    // The casts keep the fraction: 5 of 20 gives 0.25, where integer division would give 0.
    if (barImage) barImage->SetFill(static_cast<float>(owned) / static_cast<float>(needToFinish));
}

// Uses the same limit as ButtonPressed, so a balance equal to the price looks affordable and is.
// Without a Money instance the balance counts as 0. The grey look only tints the button and leaves
// its sprite alone, so the other branch has to restore the colour too.
void AnimalProduct::SetButtonColor() {
    const float balance = Money::Instance ? Money::Instance->money : 0.0f;
    if (balance < nextCost) {
        SetSprite(panelImage_, greypanelImage);
        if (buttonImage_) buttonImage_->color = kGreyTint;
        SetSprite(dnaImage.get(), greydnaImage);
    } else {
        SetSprite(panelImage_, oldpanelImage);
        SetSprite(buttonImage_, oldbuttonImage);
        if (buttonImage_) buttonImage_->color = color;
        SetSprite(dnaImage.get(), oldDnaImage);
    }
}

void AnimalProduct::ButtonPressed() {
    if (!product_ || !Money::Instance) return;
    const float balance = Money::Instance->money;
    const int32_t owned = product_->owned;
    const int32_t q = wholeSale;
    if (balance < nextCost) return;
    int32_t parts = 0;
    if (q == 1) parts = owned < needToFinish ? 1 : 0;
    else if (owned + q <= needToFinish) parts = q;
    else parts = needToFinish - owned;  // the rest; none when the part is already finished
    // Needed besides the balance test: a finished part can have a price of 0, which any balance of
    // 0 or more would pass.
    if (parts <= 0) return;
    Buy(parts);
}

// Relies on ButtonPressed having checked product_ and Money::Instance, which are used here without
// a test. nextCost already includes quantity and discount, so it is charged as it stands and not
// multiplied by parts.
void AnimalProduct::Buy(int32_t parts) {
    Eng().GetHaptics().LightPulse();
    PlayEffectIfSoundOn(Eng(), "pop2");
    Money::Instance->SubstractionMoney(nextCost);
    if (LevelScript::Instance) LevelScript::Instance->AddXpToLevel(parts);
    product_->CalculateNextCost(parts);
    if (GameManager::instance && button) GameManager::instance->CreateLikeIcon(Ref<SceneObject>(&button->Object()));
    PlayLightiningParticles();
    PlayLightiningAnim();
}

// Runs again on every frame once the part is finished, so each step sets fixed values instead of
// adding to the current ones. The exact comparison is enough for purchases because ButtonPressed
// never buys past needToFinish.
void AnimalProduct::CheckPurchaseIsFinish() {
    if (!product_ || product_->owned != needToFinish) return;
    SceneObject& panel = Object();
    panel.transform.localScale = {2.05f, 2.05f, 1};
    if (auto* layout = GetComponent<LayoutElement>()) layout->preferredHeight = 50;
    // Children are picked by position: 1, 4 and 5 stay visible and the rest are hidden. Reordering
    // the panel's children in the scene changes what a finished part shows.
    for (size_t i = 0; i < panel.ChildCount(); ++i) SetShown(panel.Child(i), i == 1 || i == 4 || i == 5);
    if (SceneObject* mark = panel.Child(1)) {
        mark->transform.localScale = {0.2f, 0.2f, 0.2f};
        mark->transform.localPosition = {-127, 0, 0};
    }
    if (SceneObject* label = panel.Child(4)) {
        label->transform.localScale = {0.4f, 0.4f, 1};
        label->transform.localPosition.x = -210;
    }
    SetSprite(panelImage_, doneJobImage);
    // SetActiveDiscountImage, next in Update, reads this and keeps the badge off a finished part
    // even while a discount runs.
    isFinish = true;
}

void AnimalProduct::SetActiveDiscountImage() {
    // Comparing floats exactly works here because 0.5 has an exact binary form and the factor is
    // not the result of arithmetic.
    SetShown(discountImage.get(), halfPurchase == 0.5f && !isFinish);
}

// Finds the lab by object name and its effects by child position, so renaming the lab or
// reordering its children breaks the link. If child 6 is missing, the boost and particle
// references keep their earlier values.
void AnimalProduct::SetLigthinings() {
    SceneObject* lab = GetScene().FindAnywhere("Lab 1 1 1");
    if (!lab) return;
    lightining1 = lab->Child(6);
    lightining2 = lab->Child(7);
    SceneObject* owner = lightining1 ? lightining1->Parent() : nullptr;
    if (!owner) return;
    boostlightining1 = owner->Child(8);
    boostlightining2 = owner->Child(9);
    lightiningParticle1 = owner->Child(12);
    lightiningParticle2 = owner->Child(13);
    boostlightiningParticle1 = owner->Child(14);
    boostlightiningParticle2 = owner->Child(15);
}

// Uses the same test as PlayLightiningAnim, so particles and animation come from the same set. The
// boost set also serves when lightining1 is not known.
void AnimalProduct::PlayLightiningParticles() {
    if (lightining1 && lightining1->ActiveSelf()) {
        PlayParticles(lightiningParticle1.get());
        PlayParticles(lightiningParticle2.get());
    } else {
        PlayParticles(boostlightiningParticle1.get());
        PlayParticles(boostlightiningParticle2.get());
    }
}

// With 3 parts left and the selector at 10, the x10 state plays. Any quantity other than 1 or 10
// gets the x100 state.
void AnimalProduct::PlayLightiningAnim() {
    // The state follows the selector, not the number of parts actually bought.
    const std::string state = wholeSale == 1 ? "Lightining" : wholeSale == 10 ? "Lightiningx10" : "Lightiningx100";
    if (lightining1 && lightining1->ActiveSelf()) {
        PlayState(lightining1.get(), state);
        PlayState(lightining2.get(), state);
    } else {
        PlayState(boostlightining1.get(), state);
        PlayState(boostlightining2.get(), state);
    }
}

// Members are published under these strings, so code or scene data that names them depends on the
// exact spelling.
void AnimalProduct::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("buttonText", buttonText);
    f.Ref("barText", barText);
    f.Ref("revenueText", revenueText);
    f.Ref("button", button);
    f.Ref("barImage", barImage);
    f.Field("needToFinish", needToFinish);
    f.Field("nextCost", nextCost);
    f.Field("wholeSale", wholeSale);
    f.Field("oldbuttonImage", oldbuttonImage);
    f.Field("oldDnaImage", oldDnaImage);
    f.Field("oldpanelImage", oldpanelImage);
    f.Field("greydnaImage", greydnaImage);
    f.Field("greypanelImage", greypanelImage);
    f.Ref("dnaImage", dnaImage);
    f.Field("doneJobImage", doneJobImage);
    f.Ref("lightining1", lightining1);
    f.Ref("lightining2", lightining2);
    f.Ref("boostlightining1", boostlightining1);
    f.Ref("boostlightining2", boostlightining2);
    f.Ref("lightiningParticle1", lightiningParticle1);
    f.Ref("lightiningParticle2", lightiningParticle2);
    f.Ref("boostlightiningParticle1", boostlightiningParticle1);
    f.Ref("boostlightiningParticle2", boostlightiningParticle2);
    f.Field("isFinish", isFinish);
    f.Field("color", color);
    f.Field("halfPurchase", halfPurchase);
    f.Ref("discountImage", discountImage);
    f.Action("ButtonPressed", &AnimalProduct::ButtonPressed);
    f.Action("CalculateWholeSalePurchase", &AnimalProduct::CalculateWholeSalePurchase);
    f.Action("SetPurchaseButtonText", &AnimalProduct::SetPurchaseButtonText);
    f.Action("SetBarStatus", &AnimalProduct::SetBarStatus);
    f.Action("SetButtonColor", &AnimalProduct::SetButtonColor);
    f.Action("CheckPurchaseIsFinish", &AnimalProduct::CheckPurchaseIsFinish);
    f.Action("SetActiveDiscountImage", &AnimalProduct::SetActiveDiscountImage);
    f.Action("SetLigthinings", &AnimalProduct::SetLigthinings);
    f.Action("PlayLightiningParticles", &AnimalProduct::PlayLightiningParticles);
    f.Action("PlayLightiningAnim", &AnimalProduct::PlayLightiningAnim);
}

}  // namespace hl
