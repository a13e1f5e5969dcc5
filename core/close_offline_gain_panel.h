// Hides the offline earnings panel without paying (its decline button).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace hl {

class CloseOfflineGainPanel : public Component {
    HL_COMPONENT(CloseOfflineGainPanel)
    void ClosePanela(Ref<SceneObject> pnl);
    void Describe(Fields& f) override;
};

}  // namespace hl
