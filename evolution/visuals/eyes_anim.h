// Part visual: the eyes come forward with the part's progress.
#pragma once

#include "evolution/visuals/part_progress.h"
#include "evolution/visuals/progress_follower.h"

namespace hl {

class EyesAnim : public EyesFollower<PartSource> {
    HL_COMPONENT(EyesAnim)
};

}  // namespace hl
