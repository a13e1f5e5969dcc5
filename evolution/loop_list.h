// The motion of a selection-box reel: once switched on it runs down fast and slows to a stop.
// Decoration only: the animal is drawn before the reels spin.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class LoopList : public Component {
    HL_COMPONENT(LoopList)

    float speed = 0;

    void OnEnable() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;
};

}  // namespace hl
