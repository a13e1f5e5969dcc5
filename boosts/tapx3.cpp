/*
 * Each frame works in one of two states, told apart by the multiplier on the shared TapButton: at
 * 3 the remaining Multipletime counts down, otherwise the click window does. Run enters the
 * running state from a claim or a given number of seconds, and SetMultipiliertoNormal leaves it
 * when the time is used up. Run also holds the boost cycle on the parent object, which goes on
 * once the boost or its offer ends.
 */
#include "boosts/tapx3.h"

#include "boosts/boost_support.h"
#include "boosts/tap_button.h"
#include "boosts/wander_motion.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(Tapx3);

bool Tapx3::Running() const { return TapButton::Instance && TapButton::Instance->multipilier == 3; }

void Tapx3::Start() {
    flashImage = Object().Child(1);
    RecordPanelStart();
    countBool = true;
    clickCountDown = kClickWindow;
    // Time already left at start keeps the click window stopped.
    clickCountDownBool = Multipletime <= 0;
}

void Tapx3::Update(float dt) { Count(dt); }

void Tapx3::Count(float dt) {
    if (Running()) {
        Countdown(dt);
        return;
    }
    if (!ClickWindowRunsOut(dt)) return;
    // An unclaimed offer lets the cycle go on from the count it had and calls the clock boost
    // before the button switches itself off.
    Release();
    CallClock();
    Object().SetActive(false);
}

void Tapx3::Countdown(float dt) {
    if (WanderMotion* wander = Wander()) wander->SetToStartPos();
    ShowAndCountDown(dt);
    LastSeconds();
    if (Multipletime > 0) return;
    EndDisplay();
    // The last step can overshoot, as 0.01 s less a 0.016 s step does; dropping the remainder lets
    // the next run start from exactly 0.
    Multipletime = 0;
    SetMultipiliertoNormal();
}

void Tapx3::Run(float seconds) {
    ResetBadge(extraTimeSprite.get(), extraTimeBool);
    Show(mult3Sprite, true);
    Show(flashImage, false);
    Show(mult3Icon, false);
    if (countImage) Show(&countImage->Object(), false);
    Hold(60);
    if (TapButton::Instance) TapButton::Instance->multipilier = 3;
    clickCountDownBool = false;
    // Time adds up: a 60 s claim with 20 s left gives 80 s.
    Multipletime += seconds;
    clickCountDown = kClickWindow;
    Show(panel, false);
}

void Tapx3::SetMultipiliertox3() {
    Eng().GetHaptics().LightPulse();
    // The clock boost comes after the first claim of a run only.
    if (!Running()) CallClock();
    // Run sets the multiplier to 3, so the Running test has to come before it.
    Run(kClaimSeconds);
}

void Tapx3::SetMultipiliertox3WithFloat(float time) {
    Object().SetActive(true);
    // Fetched here as well as in Start, so that Run has the image even if Start has not run yet.
    flashImage = Object().Child(1);
    Run(time);
}

void Tapx3::SetMultipiliertoNormal() {
    Eng().Store().SetFloat("Tapx3MultTime", 0);
    ResetBadge(extraTimeSprite.get(), extraTimeBool);
    Show(mult3Sprite, false);
    if (TapButton::Instance) TapButton::Instance->multipilier = 1;
    clickCountDown = kClickWindow;
    clickCountDownBool = true;
    Release();
    Show(flashImage, true);
    Show(mult3Icon, true);
    if (countImage) Show(&countImage->Object(), true);
    Show(panel, false);
    Object().SetActive(false);
}

void Tapx3::ClosePanel() {
    // Closing the panel on an unclaimed offer ends the offer and sets the cycle's count to 75;
    // during a run only the panel moves.
    if (!Running()) {
        clickCountDown = kClickWindow;
        Release(75);
        Object().SetActive(false);
    }
    SlidePanelBack();
}

void Tapx3::Describe(Fields& f) {
    CycledBoost::Describe(f);
    f.Ref("mult3Sprite", mult3Sprite);
    f.Ref("mult3Icon", mult3Icon);
    f.Action("SetMultipiliertox3", &Tapx3::SetMultipiliertox3);
    f.Action("SetMultipiliertox3WithFloat", &Tapx3::SetMultipiliertox3WithFloat);
    f.Action("SetMultipiliertoNormal", &Tapx3::SetMultipiliertoNormal);
    f.Action("OpenPanel", &Tapx3::OpenPanel);
    f.Action("ClosePanel", &Tapx3::ClosePanel);
    f.Action("PanelSetActiveFalse", &Tapx3::PanelSetActiveFalse);
    f.Action("SetImageDisability", &Tapx3::SetImageDisability);
}

}  // namespace hl
