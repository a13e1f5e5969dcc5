/*
 * Registers the EyesAnim component; EyesFollower moves the eyes, fed by PartSource.
 */
#include "evolution/visuals/eyes_anim.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(EyesAnim);

}  // namespace hl
