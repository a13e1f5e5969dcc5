/*
 * Registers the component and offers its replay request as a named action beside the inherited
 * fields.
 */
#include "ui/delay_animation.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(DelayAnimation);

void DelayAnimation::Describe(Fields& f) {
    DelayedReplay::Describe(f);
    f.Action("SetAnimBool", &DelayAnimation::SetAnimBool);
}

}  // namespace hl
