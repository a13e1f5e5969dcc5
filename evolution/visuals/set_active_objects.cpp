/*
 * Offers one clip-event action that shows two pieces in the same call.
 */
#include "evolution/visuals/set_active_objects.h"

#include "evolution/evolution_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveObjects);

// Nothing here hides the pieces again, so a repeated event leaves both shown.
void SetActiveObjects::SetActiveObject() {
    SetShown(obj1.get(), true);
    SetShown(obj2.get(), true);
}

void SetActiveObjects::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("obj1", obj1);
    f.Ref("obj2", obj2);
    f.Action("SetActiveObject", &SetActiveObjects::SetActiveObject);
}

}  // namespace hl
