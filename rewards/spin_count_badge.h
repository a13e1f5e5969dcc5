// A note on a reward button that tells a player what waits for them; it only reads the feature's
// own state and never changes it.
// The lucky wheel button's badge: shown with the number of stored spins ("Spin") while there are any.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class SpinCountBadge : public Component {
    HL_COMPONENT(SpinCountBadge)

    Ref<SceneObject> badge;
    Ref<Text> countText;

    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    int32_t shown_ = -1;
    bool reported_ = false;
};

}  // namespace hl
