// The multi-buy selector shared by every part panel: x1, x10 or x100 parts per press.
#pragma once

#include <cstdint>

#include "platform/scene/scene_singleton.h"
#include "platform/scene/ui.h"

namespace hl {

class WholeSalePurchaseButton : public SceneSingleton<WholeSalePurchaseButton> {
    HL_COMPONENT(WholeSalePurchaseButton)

    static inline const Ref<WholeSalePurchaseButton>& instance = LiveInstance;

    Ref<Text> wholeSalePurchaseText;
    int32_t wholeSale = 1;

    void Start() override;
    void Update(float dt) override;
    // Advances the quantity 1 -> 10 -> 100 -> 1 and saves it.
    void ButtonClicked();

    void Describe(Fields& f) override;

private:
    int32_t shown_ = 0;
};

}  // namespace hl
