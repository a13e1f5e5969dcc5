// Holds the first frame of its state.
#pragma once

#include "evolution/visuals/progress_follower.h"

namespace hl {

class AdAnimIdle : public PoseFollower<FixedSource<0>> {
    HL_COMPONENT(AdAnimIdle)
};

}  // namespace hl
