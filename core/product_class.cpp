/*
 * Prices a part along a geometric series and keeps its owned count in the store. nextCost is
 * derived from owned and is not saved, so it has to be computed again after owned is loaded.
 */
#include "core/product_class.h"

#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/store/pref_store.h"

namespace hl {

// The key depends on the object's names, so registration takes a function that works it out per
// component.
HL_REGISTER_COMPONENT_WITH_KEYS(ProductClass, [](Component& c) {
    return std::vector<std::string>{static_cast<ProductClass&>(c).SavedKey()};
});

std::string ProductClass::SavedKey() const {
    const SceneObject* container = Object().Parent();
    return (container ? container->name : std::string()) + Object().name;
}

void ProductClass::CalculateNextCost(int own) {
    owned += own;
    Eng().Store().SetInt(SavedKey(), owned);
    // With initialCost 10, coefficient 2 and owned raised from 2 to 3, the price becomes 10 * 2^3
    // = 80.
    nextCost = initialCost * std::pow(coefficient, static_cast<float>(owned));
}

void ProductClass::CalculateCurrentCost() {
    nextCost = initialCost * std::pow(coefficient, static_cast<float>(owned - 1));
}

float ProductClass::GetRevenue() { return initialRevenue * static_cast<float>(owned) * 2.0f; }

void ProductClass::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("initialCost", initialCost);
    f.Field("coefficient", coefficient);
    f.Field("nextCost", nextCost);
    f.Field("owned", owned);
    f.Field("initialRevenue", initialRevenue);
    f.Action("CalculateNextCost", &ProductClass::CalculateNextCost);
    f.Action("CalculateCurrentCost", &ProductClass::CalculateCurrentCost);
    f.Action("GetRevenue", &ProductClass::GetRevenue);
}

}  // namespace hl
