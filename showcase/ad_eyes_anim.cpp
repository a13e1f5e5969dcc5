/*
 * Registers AdEyesAnim, which adds nothing to the EyesFollower it derives from.
 */
#include "showcase/ad_eyes_anim.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdEyesAnim);

}  // namespace hl
