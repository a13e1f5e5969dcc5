/*
 * Supplies the steps from which the boost buttons build their frame. While a boost is offered,
 * ClickWindowRunsOut keeps the button wandering and drains the gauge; while it runs,
 * ShowAndCountDown takes off the frame's time first and LastSeconds then judges the tint and the
 * badge by what is left. Hold and Release act on the counter found on the parent object and do
 * nothing when there is none.
 */
#include "boosts/wandering_boost.h"

#include "boosts/boost_count_script.h"
#include "boosts/boost_support.h"
#include "boosts/clock_boost.h"
#include "boosts/wander_motion.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace hl {

BoostCountScript* WanderingBoost::Cycle() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<BoostCountScript>() : nullptr;
}

// Found once: the motion sits on the button's own object.
WanderMotion* WanderingBoost::Wander() {
    // A motion that belongs to another object is not accepted and is looked up again.
    if (!wander_ || &wander_->Object() != &Object()) wander_ = GetComponent<WanderMotion>();
    return wander_.get();
}

void WanderingBoost::Hold(float count) {
    if (BoostCountScript* cycle = Cycle()) {
        cycle->count = count;
        cycle->countBool = false;
    }
}

// Goes on from the count the cycle already has; the overload below sets a new one first.
void WanderingBoost::Release() {
    if (BoostCountScript* cycle = Cycle()) cycle->countBool = true;
}

void WanderingBoost::Release(float count) {
    if (BoostCountScript* cycle = Cycle()) {
        cycle->count = count;
        cycle->countBool = true;
    }
}

bool WanderingBoost::ClickWindowRunsOut(float dt) {
    // Set before the early return, so the button wanders even while its click window is stopped.
    if (WanderMotion* wander = Wander()) wander->moveBool = true;
    if (!clickCountDownBool) return false;
    clickCountDown -= dt;
    // The gauge takes the share that is left: 6 s of a 15 s window gives 0.4.
    if (countImage) countImage->SetFill(clickCountDown / window_);
    // Exactly 0 still counts as open; the window ends on the first step below it.
    if (clickCountDown >= 0) return false;
    clickCountDown = window_;
    return true;
}

void WanderingBoost::ShowAndCountDown(float dt) {
    Show(countdownTextBackGround, true);
    // Drawn before the subtraction, so the label does not show a time that this step takes below
    // zero.
    timeLabel_.Show(uıCountDownText.get(), Multipletime, /*withHours=*/true);
    Multipletime -= dt;
}

void WanderingBoost::SetImageDisabilityOf() {
    BoostCountScript* cycle = Cycle();
    // At exactly 60 s left the button is still hidden and just below that it shows again; without
    // a cycle it stays visible.
    const bool hide = cycle && cycle->count > 0 && Multipletime >= 60;
    if (auto* image = GetComponent<Image>()) image->SetEnabled(!hide);
    Show(flashImage, !hide);
}

void WanderingBoost::Describe(Fields& f) {
    TimedBoost::Describe(f);
    f.Field("clickCountDown", clickCountDown);
    f.Field("clickCountDownBool", clickCountDownBool);
    f.Ref("countImage", countImage);
    f.Ref("flashImage", flashImage);
    f.Ref("uıCountDownText", uıCountDownText);
    f.Ref("countdownTextBackGround", countdownTextBackGround);
    f.Ref("panel", panel);
    f.Ref("claimButton", claimButton);
    f.Ref("countText", countText);
    f.Field("countBool", countBool);
}

// ---------------------------------------------------------------------------------------------

void CycledBoost::RecordPanelStart() {
    // This is where SlidePanelBack returns the panel to, so it has to be taken before the panel is
    // first moved.
    if (panel) panelStartPos = panel->WorldPosition();
}

void CycledBoost::OpenPanel() { SlidePanelIn(Eng(), panel.get(), target.get()); }

void CycledBoost::SlidePanelBack() { SlidePanelOut(Eng(), panel.get(), panelStartPos); }

void CycledBoost::PanelSetActiveFalse() { Show(panel, false); }

void CycledBoost::CallClock() {
    if (!instantDnaClock) return;
    if (auto* clock = instantDnaClock->GetComponent<ClockBoost>()) clock->setActiveBool = true;
}

void CycledBoost::LastSeconds() {
    TintLastSeconds(uıCountDownText.get(), Multipletime, redColor);
    // Judged by the time after this frame's step: 15.01 s less a 0.02 s step already asks for the
    // badge.
    if (extraTimeBool && Multipletime <= 15) ShowBadge(extraTimeSprite.get(), extraTimeBool, "ExtraTimeSpriteAnim");
}

void CycledBoost::EndDisplay() {
    Show(countdownTextBackGround, false);
    // Back to the default colour, so that the red of the last seconds does not outlast the run.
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
