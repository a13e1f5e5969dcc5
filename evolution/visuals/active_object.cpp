/*
 * Registers the ActiveObject component; EventFollower supplies its whole behaviour.
 */
#include "evolution/visuals/active_object.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(ActiveObject);

}  // namespace hl
