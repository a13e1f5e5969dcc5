// A part visual that only poses the lab animal's model with the part's progress.
#pragma once

#include "evolution/visuals/part_progress.h"
#include "evolution/visuals/progress_follower.h"

namespace hl {

class PlayAnimationSpecial : public PoseFollower<PartSource> {
    HL_COMPONENT(PlayAnimationSpecial)
};

}  // namespace hl
