/*
 * Registers the length component and describes its one value, after the base class's fields.
 */
#include "showcase/showcase_length.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(ShowcaseLength);

void ShowcaseLength::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("seconds", seconds);
}

}  // namespace hl
