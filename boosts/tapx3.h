// The triple-tap boost: a wandering button of the boost cycle; while it runs every tap pays three
// times the DNA (TapButton.multipilier = 3). A claim adds 60 s; its click window lasts 15 s.
#pragma once

#include "boosts/wandering_boost.h"

namespace hl {

class TapButton;

class Tapx3 : public CycledBoost {
    HL_COMPONENT(Tapx3)

    static constexpr float kClickWindow = 15;

    Ref<SceneObject> mult3Sprite;  // shown while running
    Ref<SceneObject> mult3Icon;    // shown while offered

    Tapx3() : CycledBoost(kClickWindow, {.claim = 60, .holdOnClaim = true, .panelClosed = 75, .end = std::nullopt}) {}

    void SetMultipiliertox3() { Claim(); }
    void SetMultipiliertox3WithFloat(float time) { Grant(time); }
    void SetMultipiliertoNormal() { BackToOffer(); }

    void StartForSeconds(float seconds) override { SetMultipiliertox3WithFloat(seconds); }
    bool ShowObjectOnRestore() const override { return true; }

    void Describe(Fields& f) override;

private:
    bool Running() const override;
    void StartRunning() override;
    void StopRunning() override;
    void EndRun() override;
};

}  // namespace hl
