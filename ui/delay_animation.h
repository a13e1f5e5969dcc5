// An animation replayed 10 s after its end, requested with SetAnimBool.
#pragma once

#include "ui/delayed_replay.h"

namespace hl {

class DelayAnimation : public DelayedReplay {
    HL_COMPONENT(DelayAnimation)

    void SetAnimBool() { RequestReplay(); }

    void Describe(Fields& f) override;
};

}  // namespace hl
