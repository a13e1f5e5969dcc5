// What the three wandering boost buttons share (triple tap, auto tap, auto upgrade): the click
// window with its gauge, the flash image, the countdown label with its backdrop, the offer panel and
// the boost cycle on the button's parent. CycledBoost adds what the two buttons of the cycle share:
// the extra-time badge, the sliding offer panel and the call for the clock boost.
#pragma once

#include <string>

#include "boosts/boost_support.h"
#include "core/timed_boost.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class BoostCountScript;
class WanderMotion;

class WanderingBoost : public TimedBoost {
public:
    float clickCountDown = 0;
    bool clickCountDownBool = false;
    Ref<Image> countImage;              // the click-window gauge
    Ref<SceneObject> flashImage;        // the button's second child
    Ref<Text> uıCountDownText;
    Ref<SceneObject> countdownTextBackGround;
    Ref<SceneObject> panel;             // the offer panel with its claim button
    Ref<SceneObject> claimButton;       // kept for the scene; nothing reads it
    Ref<Text> countText;                // kept for the scene; nothing reads it
    bool countBool = false;

    void Describe(Fields& f) override;

protected:
    explicit WanderingBoost(float clickWindow) : clickCountDown(clickWindow), window_(clickWindow) {}

    // The click window's step while offered; true when it ran out this frame (reset to its length).
    bool ClickWindowRunsOut(float dt);
    // Shows the remaining time before this frame's step and counts it down.
    void ShowAndCountDown(float dt);
    // Hides the button and its highlight while the cycle counts and a long run is left.
    void SetImageDisabilityOf();
    BoostCountScript* Cycle() const;
    WanderMotion* Wander();
    void Hold(float count);
    void Release();
    void Release(float count);
    float Window() const { return window_; }

private:
    float window_;
    TimeLabel timeLabel_;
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

    void OpenPanel();
    void PanelSetActiveFalse();

    void Describe(Fields& f) override;

protected:
    using WanderingBoost::WanderingBoost;
    void RecordPanelStart();
    void SlidePanelBack();
    void CallClock();
    // The last seconds of a run: the red label, the badge at 15 s left; at the end the backdrop hides.
    void LastSeconds();
    void EndDisplay();
};

}  // namespace hl
