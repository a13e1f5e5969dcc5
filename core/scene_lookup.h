// Reaching components of other subsystems by their registered names, for the few places where the
// economy calls into a feature it must not depend on at build time (the daily rewards, the progress
// rewards, the tap button).
#pragma once

#include <string_view>

#include "platform/scene/scene.h"
#include "platform/scene/value.h"

namespace hl {

// The first component of that registered type on an object shown in the hierarchy, in scene order.
Component* FindShownComponent(const Scene& scene, std::string_view typeName);
// Runs a registered action with no arguments; false when the component has no such action.
bool InvokeAction(Component& component, std::string_view action);
// A numeric field of a component as a double; `fallback` when it has none.
double NumberField(Component& component, std::string_view field, double fallback);

}  // namespace hl
