/*
 * Offers one clip-event action, registered by name in Describe, that shows obj1.
 */
#include "evolution/visuals/set_active_boynuz.h"

#include "evolution/evolution_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveBoynuz);

// Always passes true, so a repeated event leaves the piece shown.
void SetActiveBoynuz::SetActiveObjectBoynuz() { SetShown(obj1.get(), true); }

void SetActiveBoynuz::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("obj1", obj1);
    f.Action("SetActiveObjectBoynuz", &SetActiveBoynuz::SetActiveObjectBoynuz);
}

}  // namespace hl
