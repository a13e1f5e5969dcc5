// The left button panel: hidden at start unless "Tutorial" is set (nothing sets it), and shown 30 s
// after the scene asks for it through leftPanelBool.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace hl {

class SetActiveLeftPanel : public Component {
    HL_COMPONENT(SetActiveLeftPanel)

    static constexpr float kShowDelay = 30;

    Ref<SceneObject> leftPanel;
    bool leftPanelBool = false;

    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    TimedRoutine ShowLater();
};

}  // namespace hl
