// What the game manager needs from the timed boosts to carry them across a scene switch.
//
// The boosts (triple income, triple tap, automatic tap, the professor's discount and gift) derive
// from TimedBoost; the professor cycle derives from BoostCycle. Neither is registered itself: a scene
// names the concrete boost ("Boosts/Multipilier#Multipilier") and the reference checks that it is one.
#pragma once

#include "platform/scene/component.h"

namespace hl {

class TimedBoost : public Component {
public:
    static constexpr const char* kTypeName = "TimedBoost";

    // Remaining seconds of the boost; a boost keeps it at 0 or above while it runs down.
    float Multipletime = 0;

    // The boost's own start method (SetMultipilerToX3WithWheels, SetMultipiliertox3WithFloat, ...):
    // adds `seconds` to Multipletime and turns the boost on, with whatever else that method does.
    virtual void StartForSeconds(float seconds) = 0;
    // Whether the game manager shows the boost's scene object before starting it again (the triple
    // tap and automatic tap buttons are hidden while they do not run).
    virtual bool ShowObjectOnRestore() const { return false; }

    void Describe(Fields& f) override;
};

// The professor cycle: seconds until the next professor bonus and which bonus comes next.
class BoostCycle : public Component {
public:
    static constexpr const char* kTypeName = "BoostCycle";

    float counter = 0;
    int32_t turn = 0;
    bool counterBool = false;  // the countdown runs; the cycle recomputes it every frame

    void Describe(Fields& f) override;
};

}  // namespace hl
