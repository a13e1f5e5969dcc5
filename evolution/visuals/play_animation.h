// Part visuals that pose the lab animal's model: the state of a part plays at the part's progress,
// so the model moves from the mom's look toward the hybrid with every purchase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "evolution/visuals/part_progress.h"
#include "evolution/visuals/progress_follower.h"
#include "platform/scene/animation.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class AnimalProduct;
class ProductClass;

// The richest member: pose, an event flag once the progress reaches `eventFrame`, an optional
// replacement material, and the glow after each change.
class PlayAnimation : public Component {
    HL_COMPONENT(PlayAnimation)

    Ref<ProductClass> productClass;
    Ref<AnimalProduct> product;
    Ref<AnimationPlayer> animator;  // found at start on the same object
    std::string AnimName;
    int32_t layer = 0;
    bool EventBool = false;
    float eventFrame = 1;
    Material mat;  // none when its main texture is empty
    std::vector<Ref<SpriteRenderer>> specialRenderers;
    std::vector<Ref<SpriteRenderer>> renderers;
    float lastF = 0;
    bool isFirst = false;  // the first frame has been seen

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void Describe(Fields& f) override;

private:
    GlowTimer glow_;
};

}  // namespace hl
