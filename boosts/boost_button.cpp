/*
 * Steps the click window with its gauge, and decides when the button's images are hidden. The
 * window's state stays in the component's own fields, which a Countdown wraps for one call. The
 * boost cycle is looked up on the parent object at each use.
 */
#include "boosts/boost_button.h"

#include "boosts/boost_count_script.h"
#include "platform/base/countdown.h"
#include "platform/scene/scene_object.h"

namespace hl {

bool BoostButton::ClickWindowStep(float dt) {
    Countdown window(clickCountDown, clickCountDownBool, Countdown::Ends::BelowZero);
    if (!window.Running()) return false;
    const bool ranOut = window.Step(dt);
    // Filled before the restart below, so the full gauge returns only with the next step.
    if (countImage) countImage->SetFill(clickCountDown / window_);
    if (!ranOut) return false;
    window.Start(window_);
    return true;
}

BoostCountScript* BoostButton::Cycle() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<BoostCountScript>() : nullptr;
}

void BoostButton::SwitchImages() {
    BoostCountScript* cycle = Cycle();
    // With 120 s left the images hide while the cycle's count is above 0; at 59.9 s they show
    // again. Without a cycle on the parent they stay shown.
    const bool hide = cycle && cycle->count > 0 && Multipletime >= 60;
    if (auto* image = GetComponent<Image>()) image->SetEnabled(!hide);
    Show(flashImage, !hide);
}

void BoostButton::Describe(Fields& f) {
    TimedBoost::Describe(f);
    f.Field("clickCountDown", clickCountDown);
    f.Field("clickCountDownBool", clickCountDownBool);
    f.Ref("countImage", countImage);
    f.Ref("flashImage", flashImage);
    f.Ref("uıCountDownText", uıCountDownText);
    f.Field("countBool", countBool);
}

}  // namespace hl
