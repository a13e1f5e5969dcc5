// The auto-tap boost: a wandering button of the boost cycle; while it runs the tap button is pressed
// automatically, at most once a frame and on average every 0.2 s. A claim adds 60 s; its click
// window lasts 30 s.
#pragma once

#include "boosts/wandering_boost.h"

namespace hl {

class AutoTap : public CycledBoost {
    HL_COMPONENT(AutoTap)

    static constexpr float kClickWindow = 30, kClaimSeconds = 60, kTapEvery = 0.2f;

    bool TapBool = false;   // running
    float TapCount = 0;     // seconds towards the next press
    Ref<Button> tapButton;
    Ref<SceneObject> tapx3;  // the triple-tap button: while it shows, this one parks further left

    AutoTap() : CycledBoost(kClickWindow) {}

    void Start() override;
    void Update(float dt) override;

    void SetTaptoPerSecond();
    void SetTaptoPerSecondWithFloat(float f);
    void SetTaptoNormal();
    void Count(float dt);
    void Countdown(float dt);
    void ClosePanel();
    void SetImageDisability() { SetImageDisabilityOf(); }

    void StartForSeconds(float seconds) override { SetTaptoPerSecondWithFloat(seconds); }
    bool ShowObjectOnRestore() const override { return true; }

    void Describe(Fields& f) override;

private:
    void Run(float seconds);
};

}  // namespace hl
