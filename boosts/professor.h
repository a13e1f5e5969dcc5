// What the two professors share: the walk in and out of the lab, the 30 s click window, the tap on
// their hit shape, the offer panel's slide and the countdown of their bonus with its extra-time badge.
// Both are timed boosts; the tube also runs the part discount.
#pragma once

#include <functional>
#include <string>

#include "boosts/boost_support.h"
#include "core/timed_boost.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class ProffesorBoosts;

class Professor : public TimedBoost {
public:
    static constexpr float kClickWindow = 30, kNextAfterEnd = 140;

    float clickCountDown = kClickWindow;
    bool clickCountDownBool = false;
    bool moveBool = false;   // set by the cycle: walk in
    bool clickBool = false;  // he can be tapped
    bool spinBool = false;   // set by the timed grant; nothing reads it
    Ref<SceneObject> iconSprite;  // shown while the bonus runs
    Ref<Text> countdownText;
    Ref<Button> button;           // what a tap on him presses
    Ref<SceneObject> extraTimeSprite;
    bool extraTimeBool = true;
    Color redColor{1, 0.25f, 0.25f, 1};
    Vec3 panelStartPos;
    Ref<SceneObject> target;
    Ref<SceneObject> rightButtonPanel;  // kept for the scene; nothing reads it

    virtual void MoveToOutSide() = 0;

    void Describe(Fields& f) override;

protected:
    ProffesorBoosts* Cycle() const;
    void SetCycleCounter(float seconds);
    // The click window's step; when it runs out the cycle waits 140 s and he walks out.
    void ClickWindowStep(float dt);
    // True when a press began this frame on an object tagged `tag`, first along the ray.
    bool TappedOn(const std::string& tag) const;
    void WalkTo(float worldX, float delay, std::function<void()> done);
    void EnableAnimation(bool on);
    // The bonus countdown: the time before this frame's step, the red last seconds and the badge at
    // 15 s left. True when the time ran out (it is 0 then).
    bool CountdownRunsOut(float dt);
    void ResetBadgeNow();
    void SlideIn(SceneObject* panel);
    void SlideOut(SceneObject* panel);

private:
    TimeLabel timeLabel_;
};

}  // namespace hl
