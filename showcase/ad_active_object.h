// Shows object1 once the showcase pose it watches has passed its event frame.
#pragma once

#include "evolution/visuals/progress_follower.h"
#include "showcase/ad_play_animation.h"

namespace hl {

class AdActiveObject : public EventFollower<AdPlayAnimation> {
    HL_COMPONENT(AdActiveObject)
};

}  // namespace hl
