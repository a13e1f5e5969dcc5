/*
 * Turns an owned count and a target into a progress value, and writes one highlight value to a
 * whole set of materials.
 */
#include "evolution/visuals/part_progress.h"

#include "evolution/animal_product.h"
#include "core/product_class.h"
#include "platform/scene/world.h"

namespace hl {

float PartProgress(const ProductClass* productClass, const AnimalProduct* product) {
    if (!productClass || !product || product->needToFinish <= 0) return 0.0f;
    // Not capped: 12 owned of 10 gives 1.2, so a caller that needs a ceiling applies it itself.
    return static_cast<float>(productClass->owned) / static_cast<float>(product->needToFinish);
}

void SetHighlighted(const std::vector<Ref<SpriteRenderer>>& renderers, float value) {
    for (const auto& r : renderers)
        if (r) r->material.SetFloat("_Highlighted", value);
}

}  // namespace hl
