// Keeps the multi-buy selector hidden while this panel is shown.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class UnvisiblePanels : public Component {
    HL_COMPONENT(UnvisiblePanels)

    Ref<SceneObject> wholeSaleButton;

    void Update(float dt) override;

    void Describe(Fields& f) override;
};

}  // namespace hl
