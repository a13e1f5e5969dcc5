// Part visuals that move or switch pieces of the lab animal's model by a part's progress.
#pragma once

#include "evolution/visuals/part_progress.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class AnimalProduct;
class ProductClass;
class PlayAnimation;

// The eyes come forward with the progress: local z = t x -0.14 - 5.3.
class EyesAnim : public Component {
    HL_COMPONENT(EyesAnim)
    Ref<ProductClass> productClass;
    Ref<AnimalProduct> product;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// The wasp's back is drawn from 200 owned parts on.
class SetActiveWaspBack : public Component {
    HL_COMPONENT(SetActiveWaspBack)
    Ref<ProductClass> productClass;
    Ref<SpriteRenderer> skinnedMeshRenderer;  // the renderer on its own object when not set
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

// Shows `object1` once the PlayAnimation it watches has passed its event frame.
class ActiveObject : public Component {
    HL_COMPONENT(ActiveObject)
    Ref<PlayAnimation> playAnimation;
    Ref<SceneObject> object1;
    void Update(float dt) override;
    void Describe(Fields& f) override;
};

}  // namespace hl
