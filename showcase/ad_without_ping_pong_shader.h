// Blends the material in over `time` seconds from the scene's start.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class AdWihtoutPingPongShader : public Component {
    HL_COMPONENT(AdWihtoutPingPongShader)
    Ref<SpriteRenderer> renderer;
    float time = 1;
    void Awake() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    double loadedAt_ = 0;
};

}  // namespace hl
