// The flying clock: called in by the wandering boosts, it enters the lab 15 s later, flies there for
// 20 s and, tapped, opens its panel, which pays 150 seconds of income. Its claims alternate between
// the free claim and the bonus claim.
#pragma once

#include <cstdint>

#include "platform/base/countdown.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/routine.h"
#include "platform/scene/ui.h"

namespace hl {

class ClockBoostMove;

class ClockBoost : public Component {
    HL_COMPONENT(ClockBoost)

    static constexpr float kArrivalDelay = 15, kVisitSeconds = 20, kIncomeSeconds = 150;

    bool setActiveBool = false;               // a request to come in
    bool onScreenClickCountDownBool = false;  // in the lab, tappable
    float onScreenclickCountDown = kVisitSeconds;
    bool offScreenClickCountDownBool = false;  // kept for the scene; nothing reads them
    float offScreenclickCountDown = kArrivalDelay;
    Vec3 startPos;
    int32_t counter = 0;  // 0: the next tap takes the free claim; 1: the bonus claim
    Ref<Button> button;
    Ref<Button> freeButton;
    Ref<SceneObject> freeText;
    Ref<SceneObject> adsButton;
    Ref<SceneObject> instantDnaClockPanel;
    Ref<Text> panelGaineedText;
    Vec3 panelStartPos;
    Ref<SceneObject> target;
    Ref<SceneObject> tapx3, autoTap;  // kept for the scene; nothing reads them

    void Start() override;
    void Update(float dt) override;

    void OpenPanel();
    void ClosePanel();
    void PanelSetActiveFalse();
    void ClaimButtonClicked();
    void SetActiveClock();
    void MoveStartPos();

    void Describe(Fields& f) override;

private:
    ClockBoostMove* Flight() const;
    Countdown Visit() { return {onScreenclickCountDown, onScreenClickCountDownBool, Countdown::Ends::BelowZero}; }
    void EndVisit();
    void CheckTap();
    TimedRoutine Arrival();
};

}  // namespace hl
