/*
 * Drives a boost button through its two states, offer and run, with Running() choosing the branch
 * each frame. An offer wanders until it is claimed, closed or out of time; a run parks the button,
 * counts Multipletime down and ends through EndRun. These steps also set or release the count of
 * the boost cycle, and the subclasses hook in their own effects through the virtual methods.
 */
#include "boosts/wandering_boost.h"

#include "boosts/boost_count_script.h"
#include "boosts/boost_support.h"
#include "boosts/clock_boost.h"
#include "boosts/wander_motion.h"
#include "platform/base/countdown.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace hl {

// Found once: the motion sits on the button's own object.
WanderMotion* WanderingBoost::Wander() {
    // Looked up again if the cached motion is empty or belongs to another object; the result can
    // still be null, so callers test it.
    if (!wander_ || &wander_->Object() != &Object()) wander_ = GetComponent<WanderMotion>();
    return wander_.get();
}

// An absent count leaves the cycle's count as it is, and release = false leaves countBool
// unchanged rather than holding the cycle.
void WanderingBoost::MoveCycle(std::optional<float> count, bool release) {
    BoostCountScript* cycle = Cycle();
    if (!cycle) return;
    if (count) cycle->count = *count;
    if (release) cycle->countBool = true;
}

void WanderingBoost::Start() {
    flashImage = Object().Child(1);
    countBool = true;
    clickCountDown = Window();
    // By default a run already restored with time left keeps the click window stopped.
    clickCountDownBool = CountsAtStart();
}

void WanderingBoost::Count(float dt) {
    if (Running()) {
        Countdown(dt);
        // Returning here keeps the click window from counting during a run.
        return;
    }
    if (WanderMotion* wander = Wander()) wander->moveBool = true;
    if (ClickWindowStep(dt)) WindowRanOut();
}

void WanderingBoost::Park() {
    if (WanderMotion* wander = Wander()) wander->SetToStartPos();
}

void WanderingBoost::Countdown(float dt) {
    Park();
    Show(countdownTextBackGround, true);
    ShowTime(/*withHours=*/true);
    // The label was written before this step, so it shows the time at the start of the frame. The
    // hl:: is needed because plain Countdown names this method here.
    const bool ranOut = hl::Countdown(Multipletime).Step(dt);
    AfterStep();
    if (!ranOut) return;
    // Comes after AfterStep, which may have tinted the label in this same frame; the reverse order
    // would leave it tinted.
    EndDisplay();
    EndRun();
}

void WanderingBoost::WindowRanOut() { Object().SetActive(false); }

void WanderingBoost::EndDisplay() { Show(countdownTextBackGround, false); }

void WanderingBoost::Run(float seconds) {
    StartRunning();
    Show(flashImage, false);
    if (countImage) Show(&countImage->Object(), false);
    clickCountDownBool = false;
    // Added, not assigned: a 60 s claim with 20 s left runs for 80 s.
    Multipletime += seconds;
    clickCountDown = Window();
    if (cycle_.holdOnClaim) {
        if (BoostCountScript* cycle = Cycle()) {
            cycle->count = cycle_.claim;
            cycle->countBool = false;
        }
    } else {
        MoveCycle(cycle_.claim, false);
    }
    Show(panel, false);
}

// The whole offer state is restored before the object is hidden, so the button is ready when it is
// next shown.
void WanderingBoost::BackToOffer() {
    StopRunning();
    clickCountDown = Window();
    clickCountDownBool = true;
    MoveCycle(cycle_.end, true);
    Show(flashImage, true);
    if (countImage) Show(&countImage->Object(), true);
    Show(panel, false);
    Object().SetActive(false);
}

void WanderingBoost::ClosePanel() {
    // Closing the panel during a run only hides the panel; the run and the cycle stay untouched.
    if (!Running()) {
        clickCountDown = Window();
        MoveCycle(cycle_.panelClosed, true);
        Object().SetActive(false);
    }
    HidePanel();
}

void WanderingBoost::HidePanel() { Show(panel, false); }

void WanderingBoost::Describe(Fields& f) {
    BoostButton::Describe(f);
    f.Ref("countdownTextBackGround", countdownTextBackGround);
    f.Ref("panel", panel);
    f.Ref("claimButton", claimButton);
    f.Ref("countText", countText);
}

// ---------------------------------------------------------------------------------------------

void CycledBoost::Start() {
    WanderingBoost::Start();
    // Recorded before the panel first slides in, as HidePanel slides it back to this place.
    if (panel) panelStartPos = panel->WorldPosition();
}

void CycledBoost::Claim() {
    Eng().GetHaptics().LightPulse();
    // Tested before Run, which starts the boost; afterwards an extension could not be told from a
    // first claim.
    if (!Running()) CallClock();
    Run(kClaimSeconds);
}

void CycledBoost::Grant(float seconds) {
    Object().SetActive(true);
    // Fetched here too, since a grant may come before Start has set it and Run hides this image.
    flashImage = Object().Child(1);
    Run(seconds);
}

// Run calls this for extensions as well, so added time resets the badge too.
void CycledBoost::StartRunning() { ResetBadge(extraTimeSprite.get(), extraTimeBool); }

void CycledBoost::StopRunning() { ResetBadge(extraTimeSprite.get(), extraTimeBool); }

void CycledBoost::OpenPanel() { SlidePanelIn(Eng(), panel.get(), target.get()); }

void CycledBoost::HidePanel() { SlidePanelOut(Eng(), panel.get(), panelStartPos); }

void CycledBoost::PanelSetActiveFalse() { Show(panel, false); }

void CycledBoost::CallClock() {
    if (!instantDnaClock) return;
    if (auto* clock = instantDnaClock->GetComponent<ClockBoost>()) clock->setActiveBool = true;
}

// An unclaimed offer releases the cycle with its count unchanged and calls the clock boost, as a
// first claim does.
void CycledBoost::WindowRanOut() {
    MoveCycle(std::nullopt, true);
    CallClock();
    Object().SetActive(false);
}

void CycledBoost::AfterStep() {
    TintLastSeconds(uıCountDownText.get(), Multipletime, redColor);
    // Tested as a range because frame steps rarely land on exactly 15; a 10 s grant meets it on
    // its first frame.
    if (extraTimeBool && Multipletime <= 15) ShowBadge(extraTimeSprite.get(), extraTimeBool, "ExtraTimeSpriteAnim");
}

void CycledBoost::EndDisplay() {
    WanderingBoost::EndDisplay();
    if (uıCountDownText) uıCountDownText->color = Color{};
}

void CycledBoost::Describe(Fields& f) {
    WanderingBoost::Describe(f);
    f.Ref("extraTimeSprite", extraTimeSprite);
    f.Field("extraTimeBool", extraTimeBool);
    f.Field("redColor", redColor);
    f.Field("panelStartPos", panelStartPos);
    f.Ref("target", target);
    f.Ref("instantDnaClock", instantDnaClock);
}

}  // namespace hl
