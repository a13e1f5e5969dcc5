// A note on a reward button that tells a player what waits for them; it only reads the feature's
// own state and never changes it.
// The instant DNA button's badge: a dot shown exactly while the offer's free claim waits in its
// panel, the counterpart of the countdown note shown while it is away.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class FreeBoostCounter;

class FreeClaimBadge : public Component {
    HL_COMPONENT(FreeClaimBadge)

    Ref<FreeBoostCounter> freeBoostCounter;
    Ref<SceneObject> badge;

    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
