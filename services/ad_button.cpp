#include "services/ad_button.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "services/bonus_claim_counter.h"
#include "services/design_events.h"
#include "services/param_events.h"
#include "services/reward_fly_out.h"

namespace hl {

HL_REGISTER_COMPONENT(AdButton);

void AdButton::Start() {
    button = GetComponent<Button>();
    // This replaces a reference set in the scene, even with none, in which case no icons fly.
    fromImage = GetScene().FindAnywhere("FromImage", true);
}

void AdButton::GiveReward() {
    if (DesignEvents::instance) DesignEvents::instance->FullyRV(eventName);
    if (ParamEvents::instance) ParamEvents::instance->FullyRV(eventName);
    // The 5-claim and 10-claim progress rewards count every bonus claim, when the scene has them.
    for (BonusClaimCounter* counter : ShownClaimCounters(GetScene())) counter->IncreaseWatchingNumber();
    if (button) button->interactable = true;
    if (rewardTarget) ShowUIBonus();
    // The reward comes last, after the claim has been logged and counted.
    if (!rewardAction.Empty()) rewardAction.Invoke();
}

// The icons are made whole and ended for good, not taken from a pool: the host reports them among
// the root's children while they fly.
void AdButton::ShowUIBonus() {
    SceneObject* top = Object().Root();
    const RewardFlyOut flyOut{[this, top](const SceneObject& icon) -> SceneObject& {
                                  SceneObject& copy = GetScene().Instantiate(icon, nullptr);
                                  copy.transform.localEulerAngles = {};
                                  copy.SetParent(top, true);
                                  return copy;
                              },
                              [](SceneObject& copy) { copy.Destroy(); }};
    flyOut.Fly(Eng(), fromImage.get(), rewardObj.get(), rewardTarget.get());
}

void AdButton::Describe(Fields& f) {
    Component::Describe(f);
    f.Calls("rewardAction", rewardAction);
    f.Ref("rewardObj", rewardObj);
    f.Ref("rewardTarget", rewardTarget);
    f.Ref("fromImage", fromImage);
    f.Field("eventName", eventName);
    f.Ref("button", button);
    f.Action("GiveReward", &AdButton::GiveReward);
    f.Action("ShowUIBonus", &AdButton::ShowUIBonus);
}

}  // namespace hl
