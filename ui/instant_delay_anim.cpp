/*
 * Registers the component and lets a scene call its replay request by name.
 */
#include "ui/instant_delay_anim.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(InstantDelayAnim);

void InstantDelayAnim::Describe(Fields& f) {
    DelayedReplay::Describe(f);
    f.Action("SetAnimBoolDelay", &InstantDelayAnim::SetAnimBoolDelay);
}

}  // namespace hl
