// The window of the revenue boosts, opened by the lab's technology button; the multi-buy selector
// hides while it is open, as it does for the offline upgrades.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class PartBoostPanel : public Component {
    HL_COMPONENT(PartBoostPanel)
    Ref<SceneObject> panel;
    Ref<SceneObject> wholeSaleButton;
    void OpenPanel();
    void ClosePanel();
    void Describe(Fields& f) override;
};

}  // namespace hl
