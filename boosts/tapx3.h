// The triple-tap boost: a wandering button of the boost cycle; while it runs every tap pays three
// times the DNA (TapButton.multipilier = 3). A claim adds 60 s; its click window lasts 15 s.
#pragma once

#include "boosts/wandering_boost.h"

namespace hl {

class TapButton;

class Tapx3 : public CycledBoost {
    HL_COMPONENT(Tapx3)

    static constexpr float kClickWindow = 15, kClaimSeconds = 60;

    Ref<SceneObject> mult3Sprite;  // shown while running
    Ref<SceneObject> mult3Icon;    // shown while offered

    Tapx3() : CycledBoost(kClickWindow) {}

    void Start() override;
    void Update(float dt) override;

    void SetMultipiliertox3();
    void SetMultipiliertox3WithFloat(float time);
    void SetMultipiliertoNormal();
    void Count(float dt);
    void Countdown(float dt);
    void ClosePanel();
    void SetImageDisability() { SetImageDisabilityOf(); }

    void StartForSeconds(float seconds) override { SetMultipiliertox3WithFloat(seconds); }
    bool ShowObjectOnRestore() const override { return true; }

    void Describe(Fields& f) override;

private:
    bool Running() const;
    void Run(float seconds);
};

}  // namespace hl
