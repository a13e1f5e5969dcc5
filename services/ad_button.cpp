/*
 * Pays out a bonus claim: it is logged, counted by the progress panels, shown as flying icons and
 * then handed to the bound reward action. The analytics objects, button, icons and action are each
 * optional, so a missing one doesn't hold up the others.
 */
#include "services/ad_button.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/tween.h"
#include "services/bonus_claim_counter.h"
#include "services/design_events.h"
#include "services/param_events.h"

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

void AdButton::ShowUIBonus() {
    Random& rng = Eng().Rng();
    SceneObject& top = *Object().Root();
    for (int i = 0; i < rng.Range(5, 8); ++i) {
        if (!fromImage || !rewardObj || !rewardTarget) continue;
        const Vec3 around = fromImage->WorldPosition();
        // Each icon starts at a random point up to 400 units from the source image on either axis.
        const float x = rng.Range(around.x - 400.0f, around.x + 400.0f);
        const float y = rng.Range(around.y - 400.0f, around.y + 400.0f);
        SceneObject& copy = GetScene().Instantiate(*rewardObj, nullptr);
        copy.transform.localEulerAngles = {};
        copy.SetWorldPosition({x, y, 0});
        copy.SetActive(true);
        copy.SetParent(&top, true);
        // The copy may be destroyed before its flight ends, so the callback tests a reference.
        Ref<SceneObject> icon(&copy);
        // The target's position is read now and not followed later. The icon with i = 3 waits 0.3
        // s and lands at 0.81 s.
        Eng().Tweens()
            .Move(copy, rewardTarget->WorldPosition(), 0.51f)
            .SetDelay(static_cast<float>(i) * 0.1f)
            .OnComplete([icon] {
                if (icon) icon->Destroy();
            });
    }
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
