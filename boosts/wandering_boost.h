// What the three wandering boost buttons share (triple tap, auto tap, auto upgrade): the offer, in
// which the button wanders while its click window counts, the run, in which it parks and counts its
// time down, the end of a run, the closing of the offer panel, and how each of these steps moves the
// boost cycle on the button's parent. CycledBoost adds what the two buttons of the cycle share: the
// extra-time badge, the sliding offer panel, the call for the clock boost, the claim and the grant.
#pragma once

#include <optional>
#include <string>

#include "boosts/boost_button.h"
#include "platform/scene/math.h"

namespace hl {

class WanderMotion;

class WanderingBoost : public BoostButton {
public:
    Ref<SceneObject> countdownTextBackGround;
    Ref<SceneObject> panel;        // the offer panel with its claim button
    Ref<SceneObject> claimButton;  // kept for the scene; nothing reads it
    Ref<Text> countText;           // kept for the scene; nothing reads it

    void Start() override;
    void Update(float dt) override { Count(dt); }
    // Each frame: the run's countdown while the boost runs, else the offer's wandering and window.
    void Count(float dt);
    // One frame of a run: parked, the time shown and counted down; at 0 the run ends.
    void Countdown(float dt);
    // The offer panel closed: without a run the offer ends too.
    void ClosePanel();
    void SetImageDisability() { SwitchImages(); }

    void Describe(Fields& f) override;

protected:
    // The boost cycle's count at each step; the cycle is released at every step but a held claim.
    struct CycleCounts {
        float claim;               // a claim or a grant
        bool holdOnClaim;          // the claim also holds the cycle
        float panelClosed;         // the panel closed without a run
        std::optional<float> end;  // the end of a run; none: the count stays
    };
    WanderingBoost(float clickWindow, CycleCounts cycle) : BoostButton(clickWindow), cycle_(cycle) {}

    virtual bool Running() const = 0;
    // What the boost itself turns on at the start of a run and off when it goes back to its offer.
    virtual void StartRunning() = 0;
    virtual void StopRunning() {}
    // The end of a run: the boost's own end state, then back to its offer.
    virtual void EndRun() = 0;
    virtual bool CountsAtStart() const { return Multipletime <= 0; }
    // Where the button waits while it runs.
    virtual void Park();
    // Each frame of a run after the time's step.
    virtual void AfterStep() {}
    virtual void EndDisplay();
    // The offer's click window ran out unclaimed.
    virtual void WindowRanOut();
    virtual void HidePanel();

    // A claim or a grant of `seconds`: runs, or adds to the run.
    void Run(float seconds);
    // Back to the offer, hidden until the cycle or the scene shows the button again.
    void BackToOffer();
    void MoveCycle(std::optional<float> count, bool release);
    WanderMotion* Wander();

private:
    CycleCounts cycle_;
    Ref<WanderMotion> wander_;
};

class ClockBoost;

class CycledBoost : public WanderingBoost {
public:
    Ref<SceneObject> extraTimeSprite;
    bool extraTimeBool = true;   // the badge may still be shown in this run
    Color redColor{1, 0.25f, 0.25f, 1};
    Vec3 panelStartPos;
    Ref<SceneObject> target;     // its x is where the panel slides to
    Ref<SceneObject> instantDnaClock;

    void Start() override;
    void OpenPanel();
    void PanelSetActiveFalse();

    void Describe(Fields& f) override;

protected:
    static constexpr float kClaimSeconds = 60;
    using WanderingBoost::WanderingBoost;

    // The player's claim: a light pulse, the clock boost called for the first claim of a run.
    void Claim();
    // A reward's grant of `seconds`: the button shown, no pulse and no clock.
    void Grant(float seconds);
    void StartRunning() override;
    void StopRunning() override;
    // The last seconds of a run: the red label, the badge at 15 s left.
    void AfterStep() override;
    void EndDisplay() override;
    void WindowRanOut() override;
    void HidePanel() override;

private:
    void CallClock();
};

}  // namespace hl
