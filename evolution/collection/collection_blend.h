// The finished material: "_Blend" = 1 every frame.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class CollectionPingPongShader : public Component {
    HL_COMPONENT(CollectionPingPongShader)
    Ref<SpriteRenderer> material;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
