// A retry button: reports the level failed and reloads the current scene.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class TryAgain : public Component {
    HL_COMPONENT(TryAgain)
    void TryAgainFunction();
    void Describe(Fields& f) override;
};

}  // namespace hl
