/*
 * Submits the tap button on a timer while a run lasts and otherwise counts down the time in which
 * the offer can be claimed; TapBool selects between the two. Claims and timed starts both go
 * through Run, which adds time and holds the boost cycle. Update presses first and then lets Count
 * run the time down, and Countdown ends the run through SetTaptoNormal. The paths that hide the
 * button release the cycle before doing so.
 */
#include "boosts/auto_tap.h"

#include "boosts/boost_support.h"
#include "boosts/wander_motion.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AutoTap);

void AutoTap::Start() {
    flashImage = Object().Child(1);
    RecordPanelStart();
    countBool = true;
    clickCountDown = kClickWindow;
    // Time already left here means a run was started before Start, so the click window must not
    // count.
    clickCountDownBool = Multipletime <= 0;
}

void AutoTap::Update(float dt) {
    if (TapBool) {
        TapCount += dt;
        if (TapCount >= kTapEvery) {
            // Subtracting keeps the remainder, which holds the average at 0.2 s: a 0.5 s frame
            // presses once and leaves 0.3, so the next frame presses again.
            TapCount -= kTapEvery;
            if (tapButton) tapButton->Submit();
        }
    }
    Count(dt);
}

void AutoTap::Count(float dt) {
    if (TapBool) {
        Countdown(dt);
        return;
    }
    if (!ClickWindowRunsOut(dt)) return;
    Release();
    CallClock();
    Object().SetActive(false);
}

void AutoTap::Countdown(float dt) {
    if (WanderMotion* wander = Wander()) {
        // Chosen anew each frame, so the parking place follows the triple-tap button as it appears
        // or goes during a run.
        if (tapx3 && tapx3->ActiveInHierarchy()) wander->SetToStartPosLeft();
        else wander->SetToStartPos();
    }
    ShowAndCountDown(dt);
    LastSeconds();
    if (Multipletime > 0) return;
    EndDisplay();
    // The time keeps its last value, 0 or a little below, and the next claim adds to it.
    TapBool = false;
    SetTaptoNormal();
}

void AutoTap::Run(float seconds) {
    ResetBadge(extraTimeSprite.get(), extraTimeBool);
    Show(flashImage, false);
    if (countImage) Show(&countImage->Object(), false);
    clickCountDownBool = false;
    TapBool = true;
    // Added, not assigned: a claim with 25 s left runs on for 85 s.
    Multipletime += seconds;
    clickCountDown = kClickWindow;
    Hold(60);
    Show(panel, false);
}

void AutoTap::SetTaptoPerSecond() {
    Eng().GetHaptics().LightPulse();
    // Must come before Run, which sets TapBool; after it a first claim would look like an
    // extension.
    if (!TapBool) CallClock();
    Run(kClaimSeconds);
}

void AutoTap::SetTaptoPerSecondWithFloat(float f) {
    Object().SetActive(true);
    // Looked up here as well because a restored run can begin before Start, and Run hides this
    // image.
    flashImage = Object().Child(1);
    Run(f);
}

void AutoTap::SetTaptoNormal() {
    ResetBadge(extraTimeSprite.get(), extraTimeBool);
    clickCountDown = kClickWindow;
    clickCountDownBool = true;
    Release(60);
    Show(flashImage, true);
    if (countImage) Show(&countImage->Object(), true);
    Show(panel, false);
    Object().SetActive(false);
}

void AutoTap::ClosePanel() {
    // During a run closing only slides the panel away; otherwise it gives up the offer and hides
    // the button.
    if (!TapBool) {
        clickCountDown = kClickWindow;
        Release(60);
        Object().SetActive(false);
    }
    SlidePanelBack();
}

void AutoTap::Describe(Fields& f) {
    CycledBoost::Describe(f);
    f.Field("TapBool", TapBool);
    f.Field("TapCount", TapCount);
    f.Ref("tapButton", tapButton);
    f.Ref("tapx3", tapx3);
    f.Action("SetTaptoPerSecond", &AutoTap::SetTaptoPerSecond);
    f.Action("SetTaptoPerSecondWithFloat", &AutoTap::SetTaptoPerSecondWithFloat);
    f.Action("SetTaptoNormal", &AutoTap::SetTaptoNormal);
    f.Action("OpenPanel", &AutoTap::OpenPanel);
    f.Action("ClosePanel", &AutoTap::ClosePanel);
    f.Action("PanelSetActiveFalse", &AutoTap::PanelSetActiveFalse);
    f.Action("SetImageDisability", &AutoTap::SetImageDisability);
}

}  // namespace hl
