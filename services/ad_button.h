// A bonus-claim button: pressing it pays its reward at once, through the ad manager.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ui.h"

namespace hl {

class AdButton : public Component {
    HL_COMPONENT(AdButton)

    CallList rewardAction;         // the owning feature's bonus handler, bound in the scene
    Ref<SceneObject> rewardObj;     // icon template of the fly-out
    Ref<SceneObject> rewardTarget;  // where the icons fly; none: no fly-out
    Ref<SceneObject> fromImage;     // found at start: the object named "FromImage"
    std::string eventName;          // the claim's label in analytics
    Ref<Button> button;             // found at start: the button on this object

    void Start() override;

    void GiveReward();
    void ShowUIBonus();

    void Describe(Fields& f) override;
};

}  // namespace hl
