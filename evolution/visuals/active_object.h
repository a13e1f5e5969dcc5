// Part visual: shows `object1` once the PlayAnimation it watches has passed its event frame.
#pragma once

#include "evolution/visuals/play_animation.h"
#include "evolution/visuals/progress_follower.h"

namespace hl {

class ActiveObject : public EventFollower<PlayAnimation> {
    HL_COMPONENT(ActiveObject)
};

}  // namespace hl
