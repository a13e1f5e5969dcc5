/*
 * Hides the selector again in every frame, so one that other code switches on goes off at this
 * component's next update.
 */
#include "evolution/unvisible_panels.h"

#include "evolution/evolution_support.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(UnvisiblePanels);

void UnvisiblePanels::Update(float) { SetShown(wholeSaleButton.get(), false); }

void UnvisiblePanels::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("wholeSaleButton", wholeSaleButton);
}

}  // namespace hl
