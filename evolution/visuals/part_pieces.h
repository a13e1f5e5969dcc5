// Part visuals that move or switch pieces of the lab animal's model by a part's progress.
#pragma once

#include "evolution/visuals/part_progress.h"
#include "evolution/visuals/play_animation.h"
#include "evolution/visuals/progress_follower.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class AnimalProduct;
class ProductClass;

// The eyes come forward with the part's progress.
class EyesAnim : public EyesFollower<PartSource> {
    HL_COMPONENT(EyesAnim)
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
class ActiveObject : public EventFollower<PlayAnimation> {
    HL_COMPONENT(ActiveObject)
};

}  // namespace hl
