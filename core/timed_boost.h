// What the game manager and the rewards need from the timed boosts, owned here so that they reach the
// boosts without including them.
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

    // Remaining seconds of the boost. A countdown may leave it a little below 0 (the automatic tap
    // keeps its last value until the next claim adds to it); the game manager saves it as 0 then.
    float Multipletime = 0;

    // The boost's own start method (SetMultipilerToX3WithWheels, SetMultipiliertox3WithFloat, ...):
    // adds `seconds` to Multipletime and turns the boost on, with whatever else that method does.
    virtual void StartForSeconds(float seconds) = 0;
    // Whether the game manager shows the boost's scene object before starting it again (the triple
    // tap and automatic tap buttons are hidden while they do not run).
    virtual bool ShowObjectOnRestore() const { return false; }

    void Describe(Fields& f) override;
};

// The professor cycle: seconds until the next professor bonus, which bonus comes next, and whether
// the counter runs (the cycle recomputes that every frame, so a write lasts until its next frame).
class BoostCycle : public Component {
public:
    static constexpr const char* kTypeName = "BoostCycle";

    float counter = 0;
    int32_t turn = 0;
    bool counterBool = false;  // the countdown runs; the cycle recomputes it every frame

    void Describe(Fields& f) override;
};

}  // namespace hl
