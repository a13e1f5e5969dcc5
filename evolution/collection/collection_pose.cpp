/*
 * Registers the pose component, whose behaviour comes from PoseFollower with FixedSource<1>.
 */
#include "evolution/collection/collection_pose.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(CollectionPlayAnim);

}  // namespace hl
