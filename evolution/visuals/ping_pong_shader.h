// Part visuals that blend materials: "_Blend" follows a part's progress from the mom's look (0)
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

// The dog's material: "_Blend" = owned / the part's target every frame, within 0 to 1, no glow.
class DogPingPongMaterial : public Component {
    HL_COMPONENT(DogPingPongMaterial)
    Ref<ProductClass> productClass;
    Ref<SpriteRenderer> renderer;
    float needforFinish = 1;  // the target where the part has no buy panel of its own
    void Update(float dt) override;
    void Describe(Fields& f) override;
    static float BlendOf(int32_t owned, float target);

private:
    float Target() const;
};

}  // namespace hl
