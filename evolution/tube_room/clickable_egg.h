// The tube room's egg: every tap pays a fixed amount of DNA and fills a 100-tap bar that starts
// over when full; the egg's picture changes with the taps of the current cycle.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ui.h"

namespace hl {

class ClickableEgg : public Component {
    HL_COMPONENT(ClickableEgg)

    static constexpr int32_t kTapsPerCycle = 100;
    static constexpr float kIdleHintSeconds = 10;

    float price = 0;  // DNA per tap
    Ref<Button> eggButton;
    int32_t clickTime = 0;  // taps in the current cycle
    Ref<Image> fillBar;
    Ref<Text> fillBarText;
    float clickCount = 0;  // seconds since the last tap
    std::string sp1, sp2, sp3, sp4, sp5, sp6;
    Ref<SceneObject> TapText;

    void Start() override;
    void Update(float dt) override;

    void EggClicked();
    void CheckBarisFull();

    void Describe(Fields& f) override;

private:
    const std::string& StageSprite() const;
    void SetHint(bool on);
};

}  // namespace hl
