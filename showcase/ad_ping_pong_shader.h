// Blends the showcase animal's material towards the upgraded look with the showcase's progress, to
// at most 0.7.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "showcase/showcase_source.h"

namespace hl {

class AdPingPongShader : public Component {
    HL_COMPONENT(AdPingPongShader)
    Ref<SpriteRenderer> renderer;
    ShowcaseSource source;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
