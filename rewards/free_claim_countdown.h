// A note on a reward button that tells a player what waits for them; it only reads the feature's
// own state and never changes it.
// Beside the instant DNA button, while its free claim is away: the countdown of the FreeBoostCounter
// that brings it back, in minutes and seconds.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class FreeBoostCounter;

class FreeClaimCountdown : public Component {
    HL_COMPONENT(FreeClaimCountdown)

    Ref<FreeBoostCounter> freeBoostCounter;
    Ref<SceneObject> note;
    Ref<Text> label;

    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
