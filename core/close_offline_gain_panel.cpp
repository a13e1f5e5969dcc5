/*
 * Deactivates the scene object handed to its bound action and ignores a null one; nothing is paid
 * or saved here.
 */
#include "core/close_offline_gain_panel.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(CloseOfflineGainPanel);

void CloseOfflineGainPanel::ClosePanela(Ref<SceneObject> pnl) {
    if (pnl) pnl->SetActive(false);
}

void CloseOfflineGainPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Action("ClosePanela", &CloseOfflineGainPanel::ClosePanela);
}

}  // namespace hl
