// The showcase animal's pose at the showcase's progress; once the progress reaches eventFrame,
// EventBool stays true.
#pragma once

#include "evolution/visuals/progress_follower.h"
#include "showcase/showcase_source.h"

namespace hl {

class AdPlayAnimation : public EventPoseFollower<ShowcaseSource> {
    HL_COMPONENT(AdPlayAnimation)
};

}  // namespace hl
