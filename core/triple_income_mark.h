// The x3 mark beside the top bar's multiplier: shown while the triple income runs (the income engine's
// `multipilier` is 3). The multiplier's own text stays the completed-animal multiplier.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace hl {

class TripleIncomeMark : public Component {
    HL_COMPONENT(TripleIncomeMark)

    Ref<SceneObject> mark;

    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
