// A label showing "Level " and the saved level scene index.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class LevelText : public Component {
    HL_COMPONENT(LevelText)
    void Start() override;
    void Describe(Fields& f) override;
};

}  // namespace hl
