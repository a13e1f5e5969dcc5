/*
 * Runs a bound call list when the component starts, and exposes that list as a field.
 */
#include "platform/scene/start_calls.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(StartCalls);

void StartCalls::Start() {
    if (!onStart.Empty()) onStart.Invoke();
}

void StartCalls::Describe(Fields& f) {
    Component::Describe(f);
    f.Calls("onStart", onStart);
}

}  // namespace hl
