#include "rewards/easter_eggs.h"

#include "core/diamond.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(EasterEggs);

void EasterEggs::ButtonClicked() {
    // A zero counter means that no window time has run yet.
    if (counter == 0) counterBool = true;
    clickTime += 1;
}

void EasterEggs::Update(float dt) {
    if (!counterBool) return;
    // The window's time counts up from the first tap (the scene reads it so): kept as it is.
    counter += dt;
    // Lateness is tested first: a 21st tap seen in the frame that passes 10 s pays nothing.
    if (counter > kWindowSeconds) {
        CloseWindow();
    } else if (clickTime >= kTaps) {
        CloseWindow();
        if (Diamond::Instance) Diamond::Instance->AddDiamond(kDiamonds);
    }
}

void EasterEggs::CloseWindow() {
    counterBool = false;
    counter = 0;
    clickTime = 0;
}

void EasterEggs::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("counter", counter);
    f.Field("counterBool", counterBool);
    f.Field("clickTime", clickTime);
    f.Action("ButtonClicked", &EasterEggs::ButtonClicked);
}

}  // namespace hl
