// An action that the lab animal's animations call at a chosen frame (a clip event): it shows two
// more pieces at a later frame.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class SetActiveObjects2 : public Component {
    HL_COMPONENT(SetActiveObjects2)
    Ref<SceneObject> obj1, obj2;
    void SetActiveObject2();
    void Describe(Fields& f) override;
};

}  // namespace hl
