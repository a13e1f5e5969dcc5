#include "evolution/visuals/dog_ping_pong_material.h"

#include <algorithm>

#include "evolution/animal_product.h"
#include "core/product_class.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(DogPingPongMaterial);

void DogPingPongMaterial::Update(float) {
    if (!renderer || !productClass) return;
    renderer->material.SetFloat("_Blend", BlendOf(productClass->owned, Target()));
}

// The part's own count in the slot the dog was placed in (its buy panel's target), which differs
// from slot to slot; the scene's value only where the part has no buy panel.
float DogPingPongMaterial::Target() const {
    if (const auto* panel = productClass->Object().GetComponent<AnimalProduct>())
        if (panel->needToFinish > 0) return static_cast<float>(panel->needToFinish);
    return needforFinish;
}

// A blend weight between the mom's look (0) and the hybrid's (1); a target of 0 would divide by zero,
// and the material then keeps the mom's look.
float DogPingPongMaterial::BlendOf(int32_t owned, float target) {
    if (!(target > 0)) return 0.0f;
    return std::clamp(static_cast<float>(owned) / target, 0.0f, 1.0f);
}

void DogPingPongMaterial::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("renderer", renderer);
    f.Field("needforFinish", needforFinish);
}

}  // namespace hl
