/*
 * Switches the tap button's multiplier between 3 and 1 as the boost runs and ends. That multiplier
 * is also the running flag, so the base class's choice between countdown and offer follows it, and
 * without a tap button the boost never counts as running.
 */
#include "boosts/tapx3.h"

#include "boosts/boost_support.h"
#include "boosts/tap_button.h"
#include "core/saved_keys.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(Tapx3);

bool Tapx3::Running() const { return TapButton::Instance && TapButton::Instance->multipilier == 3; }

void Tapx3::StartRunning() {
    CycledBoost::StartRunning();
    Show(mult3Sprite, true);
    Show(mult3Icon, false);
    if (TapButton::Instance) TapButton::Instance->multipilier = 3;
}

// The saved time is cleared along with the run, so no remaining time stays in the store.
void Tapx3::StopRunning() {
    Eng().Store().SetFloat(saved_keys::kTapx3MultTime, 0);
    CycledBoost::StopRunning();
    Show(mult3Sprite, false);
    Show(mult3Icon, true);
    if (TapButton::Instance) TapButton::Instance->multipilier = 1;
}

// The time is zeroed here because BackToOffer does not touch it, and Run would add any remainder
// to the next claim.
void Tapx3::EndRun() {
    Multipletime = 0;
    SetMultipiliertoNormal();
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
