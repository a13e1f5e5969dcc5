/*
 * Registers the component; its behaviour comes from the EventPoseFollower base.
 */
#include "showcase/ad_play_animation.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdPlayAnimation);

}  // namespace hl
