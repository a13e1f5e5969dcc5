// An action that the lab animal's animations call at a chosen frame (a clip event): it shows the
// horns.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class SetActiveBoynuz : public Component {
    HL_COMPONENT(SetActiveBoynuz)
    Ref<SceneObject> obj1;  // the horns
    void SetActiveObjectBoynuz();
    void Describe(Fields& f) override;
};

}  // namespace hl
