/*
 * Registers AdAnimIdle, which adds nothing to the PoseFollower it derives from.
 */
#include "showcase/ad_anim_idle.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdAnimIdle);

}  // namespace hl
