// A panel that only closes.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class FreeMultipiler : public Component {
    HL_COMPONENT(FreeMultipiler)

    Ref<SceneObject> panel;

    void ClosePanel();

    void Describe(Fields& f) override;
};

}  // namespace hl
