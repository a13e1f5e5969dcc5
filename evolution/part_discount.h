// The half-price discount of the professor bonuses, as the part panels see it. The discount is built
// on the part panels, so it implements this and the panels find it in the scene by it.
#pragma once

#include "platform/scene/ref.h"

namespace hl {

class Component;
class Scene;

class PartDiscount {
public:
    virtual ~PartDiscount() = default;
    // The factor of every part price: 0.5 while the discount runs, 1 otherwise.
    virtual float HalfPurchase() const = 0;
};

// The discount of a scene, shown or not, looked up once per scene; 1 when the scene has none.
class DiscountReader {
public:
    float Read(const Scene& scene);

private:
    const Scene* resolvedFor_ = nullptr;
    Ref<Component> owner_;
    const PartDiscount* discount_ = nullptr;
};

}  // namespace hl
