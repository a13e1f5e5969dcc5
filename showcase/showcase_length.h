// How long a showcase scene plays from its start to its final picture: what a recording of it takes.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class ShowcaseLength : public Component {
    HL_COMPONENT(ShowcaseLength)
    float seconds = 10;
    void Describe(Fields& f) override;
};

}  // namespace hl
