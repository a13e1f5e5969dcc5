// An action that the lab animal's animations call at a chosen frame (a clip event): it shows two
// pieces.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class SetActiveObjects : public Component {
    HL_COMPONENT(SetActiveObjects)
    Ref<SceneObject> obj1, obj2;
    void SetActiveObject();
    void Describe(Fields& f) override;
};

}  // namespace hl
