// The lucky wheel: a panel that slides in from the side with a wheel of twelve sectors. A spin costs a
// stored spin, or 10 diamonds, or a bonus claim when no spin is stored; two free spins come once a day.
// The wheel starts at 500 degrees per second and slows by 120 degrees per second each second; the
// pointer's `Selector` then reads the sector it rests on.
//
// Saved: "Spin" (stored spins) and "SpinIncomingTime" (a local stamp of the last free-spin grant, or
// of the first start).
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ui.h"

namespace hl {

class LuckyWheel : public Component {
    HL_COMPONENT(LuckyWheel)

    static constexpr float kIdleSpeed = 500;     // degrees per second when a spin starts
    static constexpr float kSlowing = 120;       // degrees per second, each second
    static constexpr int32_t kSpinPrice = 10;    // diamonds
    static constexpr int32_t kFreeSpins = 2;     // once a day
    static constexpr int32_t kFreeSpinPeriod = 86400;

    Ref<SceneObject> wheel;
    Ref<SceneObject> spinButton;
    Ref<SceneObject> diamondButton;
    Ref<SceneObject> adButton;
    Ref<SceneObject> panel;   // its parent is shown while the panel is open
    Ref<SceneObject> target;  // where the panel slides to
    Ref<Text> spinButtonText;
    Ref<Text> timeToGetSpin;
    float rotateSpeed = kIdleSpeed;
    bool rotateBool = false;
    bool isStoppped = false;
    int64_t nextDay = 0;  // local ticks of the next free spins
    Vec3 panelStartPos;

    void Start() override;
    void Update(float dt) override;

    void SpinButtonClicked();
    void SpinButtonClickedWithDiamond();
    void SpinButtonClickedWithAd();

    void OpenPanel();
    void ClosePanel();
    void PanelSetActiveFalse();

    // The wheel's angle about the screen normal, in degrees.
    float WheelAngle() const;

    void Describe(Fields& f) override;

private:
    void GrantDailySpins();
    void StartTurn();
    void Turn(float dt);
    void SetSpinButtonsPressable(bool pressable);
    void ShowSpinButtons(int32_t spins);

    bool spinsReported_ = false;
    // What the texts were last written for.
    int32_t shownSpins_ = -1;
    const std::string* shownPhrase_ = nullptr;
    int64_t shownSpan_ = INT64_MIN;
};

// The remaining time of a span in hours, minutes and seconds, "hh:mm:ss": whole days are left out
// and a negative span is shown without its sign.
std::string SpanText(int64_t ticks);

}  // namespace hl
