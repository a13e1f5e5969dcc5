// An animation replayed 10 s after its end, requested with SetAnimBoolDelay.
#pragma once

#include "ui/delayed_replay.h"

namespace hl {

class InstantDelayAnim : public DelayedReplay {
    HL_COMPONENT(InstantDelayAnim)

    void SetAnimBoolDelay() { RequestReplay(); }

    void Describe(Fields& f) override;
};

}  // namespace hl
