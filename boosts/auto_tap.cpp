/*
 * Presses the tap button at a steady pace while the boost runs. StartRunning raises TapBool and
 * EndRun lowers it; in between, Update gathers frame time and submits the button once 0.2 s has
 * built up. The inherited Count is called each frame whether the boost runs or not.
 */
#include "boosts/auto_tap.h"

#include "boosts/wander_motion.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AutoTap);

void AutoTap::Update(float dt) {
    if (TapBool) {
        // Counts up, not down: a tap takes its second off and the rest carries over.
        TapCount += dt;
        // An if, not a loop: from zero, a 0.5 s frame gives one press and leaves 0.3 s, so the
        // next frame presses again.
        if (TapCount >= kTapEvery) {
            TapCount -= kTapEvery;
            if (tapButton) tapButton->Submit();
        }
    }
    Count(dt);
}

void AutoTap::StartRunning() {
    CycledBoost::StartRunning();
    TapBool = true;
}

void AutoTap::EndRun() {
    TapBool = false;
    SetTaptoNormal();
}

void AutoTap::Park() {
    WanderMotion* wander = Wander();
    if (!wander) return;
    if (tapx3 && tapx3->ActiveInHierarchy()) wander->SetToStartPosLeft();
    else wander->SetToStartPos();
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
