/*
 * Runs the visits of a tappable clock, from request to reward. A request, by flag or by
 * SetActiveClock, starts a routine that waits 15 s, then hands the clock to the ClockBoostMove on
 * the same object and lets the visit timer run. While it runs, a press on the clock submits one of
 * two buttons in turn. The visit ends when the timer runs out or a claim is paid, and the clock is
 * then tweened back to where it stood at Start.
 */
#include "boosts/clock_boost.h"

#include "boosts/boost_support.h"
#include "boosts/clock_boost_move.h"
#include "core/gain_incoming.h"
#include "core/game_manager.h"
#include "core/money.h"
#include "core/number_text.h"
#include "platform/base/countdown.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"

namespace hl {

HL_REGISTER_COMPONENT(ClockBoost);

ClockBoostMove* ClockBoost::Flight() const { return GetComponent<ClockBoostMove>(); }

void ClockBoost::Start() {
    onScreenclickCountDown = kVisitSeconds;
    offScreenClickCountDownBool = true;
    // Both resting places are read here, before a flight or a slide moves anything, because the
    // ways back aim at them.
    startPos = Object().WorldPosition();
    if (instantDnaClockPanel) panelStartPos = instantDnaClockPanel->WorldPosition();
}

void ClockBoost::Update(float dt) {
    // The flag is cleared as it is taken, so one request starts one arrival.
    if (setActiveBool) {
        setActiveBool = false;
        SetActiveClock();
    }
    // Taps are checked before the timer steps, so a press in the visit's last frame still counts.
    CheckTap();
    if (Visit().Step(dt)) EndVisit();
}

void ClockBoost::CheckTap() {
    Input& input = Eng().GetInput();
    // A press on a modal panel (or its dim) over the clock is the panel's.
    if (!input.PointerDown() || !onScreenClickCountDownBool || Modal::AnyShown(GetScene())) return;
    const auto hits = input.Raycast(GetScene(), input.PointerPosition());
    // Only the first hit counts: another object ahead of the clock takes the press.
    if (hits.empty() || hits.front()->tag != "Clock") return;
    // The clock keeps flying and its visit timer keeps running.
    if (counter == 1) {
        if (button) button->Submit();
        // The counter flips with each accepted tap, even if the button is missing: starting from
        // 0, taps go to freeButton, button, freeButton.
        counter = 0;
    } else {
        if (freeButton) freeButton->Submit();
        counter = 1;
    }
}

void ClockBoost::EndVisit() {
    // The full 20 s is put back here because Arrival only resumes the timer and never refills it.
    Visit().Stop(kVisitSeconds);
    offScreenClickCountDownBool = true;
    if (ClockBoostMove* flight = Flight()) flight->SetEnabled(false);
    MoveStartPos();
}

void ClockBoost::SetActiveClock() { StartRoutine(Arrival()); }

// Each request brings its own arrival; an arrival does not reset the visit timer.
TimedRoutine ClockBoost::Arrival() {
    co_await Wait(kArrivalDelay);
    // Chosen after the wait, so the counter at arrival decides, not the one at the request.
    Show(freeText, counter == 0);
    Show(adsButton, counter != 0);
    offScreenClickCountDownBool = false;
    ClockBoostMove* flight = Flight();
    if (flight) {
        // The flight takes over from the clock's present position, which may be partway through a
        // trip home.
        const Vec3 at = Object().WorldPosition();
        flight->xAxis = at.x;
        flight->yAxis = at.y;
        flight->SetEnabled(true);
    }
    Visit().Resume();
    if (flight) {
        flight->SelectNewPosition();
        flight->MakeClockAnim();
    }
}

void ClockBoost::MoveStartPos() {
    ClockBoostMove* flight = Flight();
    // The flight's own tweens must go first, or they would pull the clock against the trip home.
    if (flight) flight->KillSequences();
    TweenRunner& tweens = Eng().Tweens();
    Sequence home = tweens.NewSequence();
    // The move fills the first 2 s and the turn the next 0.5 s, so the trip takes 2.5 s.
    home.Insert(0, tweens.Move(Object(), startPos, 2.0f))
        .Insert(2.0f, tweens.Rotate(Object(), {-20, 180, 0}, 0.5f));
    if (flight) flight->mySequence = home;
}

void ClockBoost::OpenPanel() {
    SlidePanelIn(Eng(), instantDnaClockPanel.get(), target.get());
    // A snapshot taken on opening: gains of 2 show as 300, and the text does not follow later
    // changes.
    if (panelGaineedText && GainIncoming::instance)
        panelGaineedText->text = ShortenedText(GainIncoming::instance->gains * kIncomeSeconds);
}

void ClockBoost::ClosePanel() { SlidePanelOut(Eng(), instantDnaClockPanel.get(), panelStartPos); }

void ClockBoost::PanelSetActiveFalse() { Show(instantDnaClockPanel, false); }

// Pays the income of the moment of the claim, which may differ from what the panel showed.
void ClockBoost::ClaimButtonClicked() {
    Eng().GetHaptics().LightPulse();
    ClosePanel();
    if (Money::Instance && GainIncoming::instance)
        Money::Instance->AddRevenueCostToMoney(GainIncoming::instance->gains * kIncomeSeconds);
    if (GameManager::instance) GameManager::instance->ShowUIBonusDNA();
    // A claim ends the visit whatever time is left: with 12 s to go, the clock still heads home at
    // once.
    EndVisit();
}

void ClockBoost::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("setActiveBool", setActiveBool);
    f.Field("onScreenClickCountDownBool", onScreenClickCountDownBool);
    f.Field("onScreenclickCountDown", onScreenclickCountDown);
    f.Field("offScreenClickCountDownBool", offScreenClickCountDownBool);
    f.Field("offScreenclickCountDown", offScreenclickCountDown);
    f.Field("startPos", startPos);
    f.Field("counter", counter);
    f.Ref("button", button);
    f.Ref("freeButton", freeButton);
    f.Ref("freeText", freeText);
    f.Ref("adsButton", adsButton);
    f.Ref("instantDnaClockPanel", instantDnaClockPanel);
    f.Ref("panelGaineedText", panelGaineedText);
    f.Field("panelStartPos", panelStartPos);
    f.Ref("target", target);
    f.Ref("tapx3", tapx3);
    f.Ref("autoTap", autoTap);
    f.Action("OpenPanel", &ClockBoost::OpenPanel);
    f.Action("ClosePanel", &ClockBoost::ClosePanel);
    f.Action("PanelSetActiveFalse", &ClockBoost::PanelSetActiveFalse);
    f.Action("ClaimButtonClicked", &ClockBoost::ClaimButtonClicked);
    f.Action("SetActiveClock", &ClockBoost::SetActiveClock);
    f.Action("MoveStartPos", &ClockBoost::MoveStartPos);
}

}  // namespace hl
