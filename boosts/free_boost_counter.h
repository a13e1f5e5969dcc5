// Brings a free claim button back five minutes after it was used: its users start the count, and
// when it runs out the free button shows again instead of the bonus-claim button.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class FreeBoostCounter : public Component {
    HL_COMPONENT(FreeBoostCounter)

    static constexpr float kSeconds = 300;

    float counter = kSeconds;
    bool counterBool = false;
    Ref<SceneObject> claimButton;
    Ref<SceneObject> adButton;

    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;
};

}  // namespace hl
