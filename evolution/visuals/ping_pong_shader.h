// Part visual that blends materials: "_Blend" follows a part's progress from the mom's look (0)
// to the hybrid's (1).
#pragma once

#include <vector>

#include "evolution/visuals/part_progress.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace hl {

class AnimalProduct;
class ProductClass;

// Blends its renderers' materials with the progress and glows after each change. On the object
// named "Tiger" the blend stops at 0.8.
class PingPongShader : public Component {
    HL_COMPONENT(PingPongShader)
    Ref<ProductClass> productClass;
    Ref<AnimalProduct> product;
    std::vector<Ref<SpriteRenderer>> renderers;
    void Start() override;
    void Update(float dt) override;
    void Describe(Fields& f) override;

private:
    std::vector<Ref<SpriteRenderer>> materials_;  // every material of `renderers`, one each here
    float last_ = 0;
    GlowTimer glow_;
};

}  // namespace hl
