/*
 * Hides the panel it refers to when the ClosePanel action is called, and does no work at start or
 * per frame.
 */
#include "boosts/free_multipiler.h"

#include "boosts/boost_support.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(FreeMultipiler);

void FreeMultipiler::ClosePanel() { Show(panel, false); }

void FreeMultipiler::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("panel", panel);
    f.Action("ClosePanel", &FreeMultipiler::ClosePanel);
}

}  // namespace hl
