// A next-level button: reports the level complete and opens the next scene of the build.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class NextLevel : public Component {
    HL_COMPONENT(NextLevel)
    void NextLevelFunction();
    void Describe(Fields& f) override;
};

}  // namespace hl
