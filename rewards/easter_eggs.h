// The hidden diamond grant: 21 taps on one button within 10 seconds of the first give 1000 diamonds.
// The window opens with a tap and closes after 10 s, or at the grant.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"

namespace hl {

class EasterEggs : public Component {
    HL_COMPONENT(EasterEggs)

    static constexpr float kWindowSeconds = 10;
    static constexpr int32_t kTaps = 21;
    static constexpr int32_t kDiamonds = 1000;

    float counter = 0;       // seconds since the first tap of the window
    bool counterBool = false;  // the window is open
    int32_t clickTime = 0;   // taps counted

    void Update(float dt) override;
    void ButtonClicked();

    void Describe(Fields& f) override;

private:
    void CloseWindow();
};

}  // namespace hl
