// The showcase's wasp back is drawn only once the animal is finished.
#pragma once

#include "platform/scene/component.h"
#include "showcase/showcase_source.h"

namespace hl {

class AdSetActiveWaspBack : public Component {
    HL_COMPONENT(AdSetActiveWaspBack)
    ShowcaseSource source;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
