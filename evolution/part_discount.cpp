#include "evolution/part_discount.h"

#include "platform/scene/scene.h"

namespace hl {

float DiscountReader::Read(const Scene& scene) {
    // Looked up again in a new scene, or when the discount found has gone.
    if (resolvedFor_ != &scene || (discount_ && !owner_)) {
        resolvedFor_ = &scene;
        PartDiscount* found = scene.FirstOfType<PartDiscount>(/*includeHidden=*/true);
        owner_ = dynamic_cast<Component*>(found);
        discount_ = owner_ ? found : nullptr;
    }
    return discount_ ? discount_->HalfPurchase() : 1.0f;
}

}  // namespace hl
