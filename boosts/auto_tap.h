// The auto-tap boost: a wandering button of the boost cycle; while it runs the tap button is pressed
// automatically, at most once a frame and on average every 0.2 s. A claim adds 60 s; its click
// window lasts 30 s.
#pragma once

#include "boosts/wandering_boost.h"

namespace hl {

class AutoTap : public CycledBoost {
    HL_COMPONENT(AutoTap)

    static constexpr float kClickWindow = 30, kTapEvery = 0.2f;

    bool TapBool = false;   // running
    float TapCount = 0;     // seconds towards the next press
    Ref<Button> tapButton;
    Ref<SceneObject> tapx3;  // the triple-tap button: while it shows, this one parks further left

    AutoTap() : CycledBoost(kClickWindow, {.claim = 60, .holdOnClaim = true, .panelClosed = 60, .end = 60}) {}

    void Update(float dt) override;
    void SetTaptoPerSecond() { Claim(); }
    void SetTaptoPerSecondWithFloat(float f) { Grant(f); }
    void SetTaptoNormal() { BackToOffer(); }

    void StartForSeconds(float seconds) override { SetTaptoPerSecondWithFloat(seconds); }
    bool ShowObjectOnRestore() const override { return true; }

    void Describe(Fields& f) override;

private:
    bool Running() const override { return TapBool; }
    void StartRunning() override;
    // The time keeps its last value, 0 or a little below, and the next claim adds to it.
    void EndRun() override;
    void Park() override;
};

}  // namespace hl
