// Calls bound in the scene that run once, when the object's components start: what content uses to
// set something up at the start of a scene without a component of its own for it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace hl {

class StartCalls : public Component {
    HL_COMPONENT(StartCalls)

    CallList onStart;

    void Start() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
