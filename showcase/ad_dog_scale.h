// Grows the object from nothing to its scene scale, ever more slowly.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace hl {

class AdDogScale : public Component {
    HL_COMPONENT(AdDogScale)
    Vec3 lastScale;
    float lerp = 0;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
