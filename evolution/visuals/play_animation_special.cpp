/*
 * Registers PlayAnimationSpecial; PoseFollower plays its pose at PartSource's progress.
 */
#include "evolution/visuals/play_animation_special.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(PlayAnimationSpecial);

}  // namespace hl
