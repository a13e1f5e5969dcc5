// Interface buttons that switch scenes by build index.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace hl {

class LoadScene : public Component {
    HL_COMPONENT(LoadScene)
    // Opens scene `a` at once, replacing the current one.
    void Load(int32_t a);
    void Describe(Fields& f) override;
};

}  // namespace hl
