/*
 * Sells income in advance: a claim pays the current income per second times a number of seconds,
 * for free, through the bonus button or for diamonds. Update keeps the three offer texts in step
 * with the income and runs the countdown that brings the badge back after the panel was opened.
 * Start must record the panel's resting place before the first slide, because ClosePanel returns
 * it there. A free claim swaps its button for the bonus one and sets the free-claim timer going.
 */
#include "rewards/instant_dna.h"

#include "core/diamond.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/number_text.h"
#include "core/reward_hooks.h"
#include "platform/base/countdown.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/store/pref_store.h"
#include "rewards/reward_support.h"

namespace hl {

HL_REGISTER_COMPONENT(InstantDna);

namespace {

constexpr float kSlideSeconds = 0.25f;
constexpr float kMiddleOffer = 1000;  // seconds of income of the 15-diamond offer
constexpr int32_t kMiddlePrice = 15;
constexpr int32_t kLargePrice = 40;

void SetAnimationOn(SceneObject& owner, bool on) {
    if (auto* animation = owner.GetComponent<AnimationPlayer>()) animation->SetEnabled(on);
}

}  // namespace

// The countdown's state lives in the caller's counter and running; the Countdown object is only a
// short-lived wrapper around them. Tick must therefore be given the same two variables.
void BadgeCountdown::Restart(SceneObject* badge, SceneObject& owner, float& counter, bool& running, float seconds) {
    SetShown(badge, false);
    Countdown(counter, running).Start(seconds);
    SetAnimationOn(owner, false);
}

// Nothing changes until Step returns true; then the badge and the owner's animation come back
// together.
void BadgeCountdown::Tick(SceneObject* badge, SceneObject& owner, float& counter, bool& running, float dt) {
    if (!Countdown(counter, running).Step(dt)) return;
    SetShown(badge, true);
    SetAnimationOn(owner, true);
}

void InstantDna::Start() {
    if (panel) panelStartPos = panel->WorldPosition();
}

void InstantDna::Update(float dt) {
    // Runs ahead of the manager check, so the badge countdown goes on even without a GameManager.
    BadgeCountdown::Tick(freeText.get(), Object(), freeTextCounter, freeTextCounterBool, dt);
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    // The offers follow the income; their texts are written only when it has changed.
    const float income = IncomePerSecond(GetScene());
    // The flag forces the first write, even when the income happens to equal the initial
    // shownIncome_.
    if (textsWritten_ && income == shownIncome_) return;
    // An income of 2 per second gives 300, 2000 and 8000 before shortening. Payment uses the m
    // passed to the claim method, so these seconds must agree with it.
    const struct { Text* label; float seconds; } offers[] = {
        {rewardText1.get(), 150}, {rewardText2.get(), 1000}, {rewardText3.get(), 4000}};
    for (const auto& offer : offers)
        if (offer.label) offer.label->text = manager->GetShortenedText(income * offer.seconds);
    shownIncome_ = income;
    textsWritten_ = true;
}

void InstantDna::OpenPanel() {
    Eng().GetHaptics().LightPulse();
    if (panel) {
        SetShown(panel.get(), true);
        Vec3 to = panel->WorldPosition();
        // Only x changes, so the panel slides sideways at its own height; without a target it
        // stays where it is.
        if (target) to.x = target->WorldPosition().x;
        Eng().Tweens().Move(*panel, to, kSlideSeconds);
    }
    BadgeCountdown::Restart(freeText.get(), Object(), freeTextCounter, freeTextCounterBool, kBadgeSeconds);
}

void InstantDna::ClosePanel() {
    Eng().GetHaptics().LightPulse();
    if (!panel) return;
    Ref<InstantDna> self(this);
    // The panel is hidden only once the slide has ended, or the movement would not be seen. The
    // Ref is tested because the component may be gone by then.
    Eng().Tweens().Move(*panel, panelStartPos, kSlideSeconds).OnComplete([self] {
        if (self) self->PanelSetActiveFalse();
    });
}

void InstantDna::PanelSetActiveFalse() { SetShown(panel.get(), false); }

// Reads the income at the moment of payment, not the value last written to the offer texts.
void InstantDna::PayIncomeSeconds(float m) {
    if (Money::Instance) Money::Instance->AddRevenueCostToMoney(IncomePerSecond(GetScene()) * m);
}

void InstantDna::AddMoney(float m) {
    Eng().GetHaptics().LightPulse();
    PayIncomeSeconds(m);
    SetShown(claimButton.get(), false);
    SetShown(AdButton.get(), true);
    // The free claim comes back when the free-claim timer on this object has run.
    SetOfferCounting(&Object(), true);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
    // Hidden at once without sliding back, so the next OpenPanel starts from where the panel was
    // left.
    SetShown(panel.get(), false);
}

// Leaves the buttons and the free-claim timer untouched, unlike AddMoney.
void InstantDna::AddMoneyWithAds(float m) {
    PayIncomeSeconds(m);
    SetShown(panel.get(), false);
}

void InstantDna::AddWithDiamond(float m) {
    // Exactly 1000 costs 15; any other m costs 40. The comparison is exact because a float holds
    // 1000 without rounding.
    diamond = m == kMiddleOffer ? kMiddlePrice : kLargePrice;
    // A balance equal to the price is enough. With 14 diamonds for the middle offer nothing is
    // taken or paid and the panel stays open.
    if (!Diamond::Instance || Diamond::Instance->numberOfDiamond < diamond) return;
    Eng().GetHaptics().LightPulse();
    Diamond::Instance->SubstractionDiamond(diamond);
    PayIncomeSeconds(m);
    SetShown(panel.get(), false);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
}

void InstantDna::SetButtons() {
    // A stored 3 or no value still shows the free claim; from 4 on the bonus button replaces it.
    const bool tutorialDone = Eng().Store().GetInt("EvolutionTutorial", 0) > 3;
    SetShown(AdButton.get(), tutorialDone);
    SetShown(claimButton.get(), !tutorialDone);
}

void InstantDna::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("panel", panel);
    f.Ref("target", target);
    f.Ref("rewardText1", rewardText1);
    f.Ref("rewardText2", rewardText2);
    f.Ref("rewardText3", rewardText3);
    f.Ref("claimButton", claimButton);
    f.Ref("AdButton", AdButton);
    f.Field("diamond", diamond);
    f.Ref("freeText", freeText);
    f.Field("freeTextCounter", freeTextCounter);
    f.Field("freeTextCounterBool", freeTextCounterBool);
    f.Field("panelStartPos", panelStartPos);
    f.Action("OpenPanel", &InstantDna::OpenPanel);
    f.Action("ClosePanel", &InstantDna::ClosePanel);
    f.Action("PanelSetActiveFalse", &InstantDna::PanelSetActiveFalse);
    f.Action("AddMoney", &InstantDna::AddMoney);
    f.Action("AddMoneyWithAds", &InstantDna::AddMoneyWithAds);
    f.Action("AddWithDiamond", &InstantDna::AddWithDiamond);
    f.Action("SetButtons", &InstantDna::SetButtons);
}

}  // namespace hl
