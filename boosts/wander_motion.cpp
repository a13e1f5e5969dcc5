/*
 * Publishes the wander switch along with the base component's fields.
 */
#include "boosts/wander_motion.h"

namespace hl {

void WanderMotion::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("moveBool", moveBool);
}

}  // namespace hl
