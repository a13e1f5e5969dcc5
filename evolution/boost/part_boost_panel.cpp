/*
 * Opening and closing each give a light haptic pulse and set the panel and the multi-buy button to
 * opposite states.
 */
#include "evolution/boost/part_boost_panel.h"

#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(PartBoostPanel);

void PartBoostPanel::OpenPanel() {
    Eng().GetHaptics().LightPulse();
    SetShown(panel.get(), true);
    SetShown(wholeSaleButton.get(), false);
}

void PartBoostPanel::ClosePanel() {
    Eng().GetHaptics().LightPulse();
    // Mirrors OpenPanel: a new object hidden there must be shown again here, or it stays hidden
    // after closing.
    SetShown(panel.get(), false);
    SetShown(wholeSaleButton.get(), true);
}

void PartBoostPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("panel", panel);
    f.Ref("wholeSaleButton", wholeSaleButton);
    f.Action("OpenPanel", &PartBoostPanel::OpenPanel);
    f.Action("ClosePanel", &PartBoostPanel::ClosePanel);
}

}  // namespace hl
