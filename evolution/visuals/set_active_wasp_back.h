// Part visual: the wasp's back is drawn from 200 owned parts on.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class ProductClass;

class SetActiveWaspBack : public Component {
    HL_COMPONENT(SetActiveWaspBack)
    Ref<ProductClass> productClass;
    Ref<SpriteRenderer> skinnedMeshRenderer;  // the renderer on its own object when not set
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
