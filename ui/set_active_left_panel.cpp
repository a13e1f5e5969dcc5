/*
 * Start sets the panel's visibility from the store. After that, Update turns a raised
 * leftPanelBool into a routine that waits and then shows the panel.
 */
#include "ui/set_active_left_panel.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/store/pref_store.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveLeftPanel);

void SetActiveLeftPanel::Start() {
    if (leftPanel) leftPanel->SetActive(Eng().Store().GetInt("Tutorial", 0) != 0);
}

void SetActiveLeftPanel::Update(float) {
    if (!leftPanelBool) return;
    // Lowered before the routine starts, so one request begins one wait instead of another on
    // every frame.
    leftPanelBool = false;
    StartRoutine(ShowLater());
}

TimedRoutine SetActiveLeftPanel::ShowLater() {
    co_await Wait(kShowDelay);
    if (leftPanel) leftPanel->SetActive(true);
}

void SetActiveLeftPanel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("leftPanel", leftPanel);
    f.Field("leftPanelBool", leftPanelBool);
}

}  // namespace hl
