// A part visual that poses the lab animal's model with the part's progress and raises its event
// flag once the progress reaches the event frame, without glow.
#pragma once

#include "evolution/visuals/part_progress.h"
#include "evolution/visuals/progress_follower.h"

namespace hl {

class PlayEyesAnim : public EventPoseFollower<PartSource> {
    HL_COMPONENT(PlayEyesAnim)
};

}  // namespace hl
