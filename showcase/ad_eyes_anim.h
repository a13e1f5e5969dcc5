// The showcase animal's eyes move back with the showcase's progress.
#pragma once

#include "evolution/visuals/progress_follower.h"
#include "showcase/showcase_source.h"

namespace hl {

class AdEyesAnim : public EyesFollower<ShowcaseSource> {
    HL_COMPONENT(AdEyesAnim)
};

}  // namespace hl
