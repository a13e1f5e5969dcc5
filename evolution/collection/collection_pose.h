// The finished pose of a collection room animal: its state at normalized time 1 every frame.
#pragma once

#include "evolution/visuals/progress_follower.h"

namespace hl {

class CollectionPlayAnim : public PoseFollower<FixedSource<1>> {
    HL_COMPONENT(CollectionPlayAnim)
};

}  // namespace hl
