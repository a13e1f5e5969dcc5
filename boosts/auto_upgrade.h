// The auto-upgrade boost: a wandering button the scene shows; while it runs an affordable part of
// the first qualifying animal container is bought on average every 0.2 s. A claim adds 60 s; its
// click window lasts 30 s. It keeps nothing across scenes.
#pragma once

#include "boosts/boost_support.h"
#include "boosts/wandering_boost.h"

namespace hl {

class AutoUpgrade : public WanderingBoost {
    HL_COMPONENT(AutoUpgrade)

    static constexpr float kClickWindow = 30, kClaimSeconds = 60, kBuyEvery = 0.2f;

    bool TapBool = false;   // running
    float TapCount = 0;     // seconds towards the next purchase
    Ref<SceneObject> character1Container, character2Container, character3Container;
    Ref<SceneObject> character4Container, character5Container, character6Container;

    // The cycle is not held by a claim.
    AutoUpgrade() : WanderingBoost(kClickWindow, {.claim = 90, .holdOnClaim = false, .panelClosed = 90, .end = 90}) {}

    void Update(float dt) override;
    void SetTaptoPerSecond() { Run(kClaimSeconds); }
    void SetTaptoNormal() { BackToOffer(); }
    void OpenPanel();
    void ClickButton(Ref<SceneObject> cont);
    // Not restored across scenes; a timed start is a claim of `seconds`.
    void StartForSeconds(float seconds) override { Run(seconds); }

    void Describe(Fields& f) override;

private:
    bool Running() const override { return TapBool; }
    void StartRunning() override { TapBool = true; }
    void EndRun() override;
    // Its window counts from the start, whatever time is left.
    bool CountsAtStart() const override { return true; }
    SceneObject* QualifyingContainer() const;

    PartPresser presser_;
};

}  // namespace hl
