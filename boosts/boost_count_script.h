// The boost cycle: on the common parent of the wandering boost buttons, it shows the triple-tap and
// the auto-tap button in turn, `count` seconds after the boosts last released it.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace hl {

class BoostCountScript : public Component {
    HL_COMPONENT(BoostCountScript)

    static constexpr float kSeconds = 75;

    bool countBool = false;   // counting; boosts release (true) and hold (false) the cycle
    float count = kSeconds;   // seconds to the next offer
    int32_t turn = 0;         // which child of fatherObject is shown next, 0 or 1
    Ref<SceneObject> fatherObject;

    void Awake() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;
};

}  // namespace hl
