// One animal part: its price series, its revenue and its owned count.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace hl {

class ProductClass : public Component {
    HL_COMPONENT(ProductClass)

    // The constants come from the slot's cost record; until one is applied they hold the scene values.
    float initialCost = 0;
    float coefficient = 0;
    float nextCost = 0;  // price of a single purchase before any discount; never saved
    int32_t owned = 0;
    float initialRevenue = 0;  // half of the DNA per second one owned part earns

    // Adds `own` bought parts, saves the count and prices the next single part:
    // initialCost * coefficient^owned.
    void CalculateNextCost(int own);
    // The price at start, one step below: initialCost * coefficient^(owned - 1). Saves nothing.
    void CalculateCurrentCost();
    // DNA per second of this part before multipliers: initialRevenue * owned * 2.
    float GetRevenue();

    // The saved key of the owned count: the container's name (the parent) followed by the part's name.
    std::string SavedKey() const;

    void Describe(Fields& f) override;
};

}  // namespace hl
