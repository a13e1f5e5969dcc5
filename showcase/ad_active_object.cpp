/*
 * Registers AdActiveObject, which adds nothing to the EventFollower it derives from.
 */
#include "showcase/ad_active_object.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdActiveObject);

}  // namespace hl
