/*
 * Registers PlayEyesAnim; EventPoseFollower supplies the pose and the event flag.
 */
#include "evolution/visuals/play_eyes_anim.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(PlayEyesAnim);

}  // namespace hl
