/*
 * Turns the wheel, sells its spins and slides its panel in and out. Start settles the daily spins
 * and the day's end, then Update refreshes texts and buttons from the store and, while rotateBool
 * is set, turns the wheel. The three click handlers differ in what they charge and all end in
 * StartTurn, which sets rotateBool and locks the buttons until Turn has slowed the wheel to rest.
 * Turn then raises isStoppped, the signal on which the pointer's Selector reads the sector and
 * which it lowers again.
 */
#include "rewards/lucky_wheel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/diamond.h"
#include "evolution/evolution_support.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/store/date_stamp.h"
#include "platform/store/pref_store.h"
#include "rewards/reward_support.h"
#include "services/design_events.h"
#include "services/param_events.h"

namespace hl {

HL_REGISTER_COMPONENT(LuckyWheel);

namespace {
// One duration serves both the opening and the closing slide.
constexpr float kWheelSlideSeconds = 0.25f;
}  // namespace

// For 90061 seconds the hours are 25 % 24 = 1, the minutes 1501 % 60 = 1 and the seconds 1, which
// gives "01:01:01". The remainders keep each part to two digits, so the text fits the buffer.
std::string SpanText(int64_t ticks) {
    const int64_t seconds = std::llabs(ticks / kTicksPerSecond);  // toward zero, then without the sign
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// Sets nextDay before the first Update reads it, and notes the panel's resting place, to which
// ClosePanel slides back, before a slide can have moved it.
void LuckyWheel::Start() {
    GrantDailySpins();
    rotateSpeed = kIdleSpeed;
    if (wheel) wheel->transform.localEulerAngles.z = static_cast<float>(Eng().Rng().Range(0, 360));
    if (panel) panelStartPos = panel->WorldPosition();
}

// Runs from Start alone, so the stamp is checked once per start and not while the scene keeps
// running.
void LuckyWheel::GrantDailySpins() {
    PrefStore& store = Eng().Store();
    const Clock& clock = Eng().GetClock();
    const std::string stamp = store.GetString("SpinIncomingTime", kNoStamp);
    if (IsNoStamp(stamp, clock)) {
        // The first start: the day counts from now, with no spins yet.
        store.SetString("SpinIncomingTime", LocalStampNow(clock));
    } else if (ElapsedSeconds(stamp, StampClock::Local, clock) >= kFreeSpinPeriod) {
        // One grant however many days have passed.
        store.SetString("SpinIncomingTime", LocalStampNow(clock));
        AddSpins(store, kFreeSpins);
    }
    // The stamp is read back so that one line serves all three cases: just created, just renewed,
    // or still running from an earlier start.
    nextDay = ParseStamp(store.GetString("SpinIncomingTime", kNoStamp), clock).ticks + kTicksPerDay;
}

void LuckyWheel::Update(float dt) {
    const int32_t spins = ReadSpins(Eng().Store(), spinsReported_);
    // The texts are written only when what they show has changed (the language among it).
    const std::string& phrase = Phrase(*this, "spin.left");
    // The phrase is compared by address, not by content: the text is rewritten when the catalog
    // hands out a different string object.
    if (spinButtonText && (spins != shownSpins_ || &phrase != shownPhrase_)) {
        spinButtonText->text = std::to_string(spins) + " " + phrase;
        shownSpins_ = spins;
        shownPhrase_ = &phrase;
    }
    // Cut to whole seconds so that the text is rewritten when the shown second changes and not in
    // every frame; SpanText takes ticks, hence the multiplication below.
    const int64_t span = (nextDay - Eng().GetClock().LocalNowTicks()) / kTicksPerSecond;
    if (timeToGetSpin && span != shownSpan_) {
        timeToGetSpin->text = SpanText(span * kTicksPerSecond);
        shownSpan_ = span;
    }
    ShowSpinButtons(spins);
    if (rotateBool) Turn(dt);
}

// With a spin in store the other two ways to pay are hidden, so diamonds cannot be spent while a
// stored spin is left.
void LuckyWheel::ShowSpinButtons(int32_t spins) {
    const bool stored = spins >= 1;
    SetShown(spinButton.get(), stored);
    SetShown(adButton.get(), !stored);
    SetShown(diamondButton.get(), !stored);
}

// From 500 degrees per second, slowed by 120 each second, a turn lasts about 4.2 seconds and
// covers about 1040 degrees, nearly three rounds. As that distance hardly varies, the resting
// angle depends mainly on the angle the wheel started from.
void LuckyWheel::Turn(float dt) {
    if (wheel) {
        float& angle = wheel->transform.localEulerAngles.z;
        angle = std::fmod(angle + rotateSpeed * dt, 360.0f);
    }
    rotateSpeed -= kSlowing * dt;
    // The speed is put back here because StartTurn does not set it; without this the next turn
    // would end in its first frame.
    if (rotateSpeed <= 0) {
        rotateBool = false;
        isStoppped = true;
        rotateSpeed = kIdleSpeed;
        SetSpinButtonsPressable(true);
    }
}

float LuckyWheel::WheelAngle() const { return wheel ? wheel->transform.localEulerAngles.z : 0.0f; }

// Locks the hidden buttons too: spending the last spin swaps the shown buttons in mid-turn, and
// those that appear must already be locked.
void LuckyWheel::SetSpinButtonsPressable(bool pressable) {
    SetPressable(spinButton.get(), pressable);
    SetPressable(diamondButton.get(), pressable);
    SetPressable(adButton.get(), pressable);
}

void LuckyWheel::StartTurn() {
    rotateBool = true;
    SetSpinButtonsPressable(false);
}

void LuckyWheel::SpinButtonClicked() {
    PrefStore& store = Eng().Store();
    // A spin asked for while the wheel still turns would be spent for nothing.
    if (rotateBool || ReadSpins(store, spinsReported_) <= 0) return;
    PlayEffectIfSoundOn(Eng(), "luckywheel");
    // The spin is spent at the press, not when the wheel rests. The check above guarantees at
    // least 1, so the stored count does not fall below 0.
    store.SetInt("Spin", ReadSpins(store, spinsReported_) - 1);
    StartTurn();
}

void LuckyWheel::SpinButtonClickedWithDiamond() {
    // A balance of 9 is refused and 10 is enough. The event services below are optional, but
    // without a Diamond instance there is no spin.
    if (rotateBool || !Diamond::Instance || Diamond::Instance->numberOfDiamond <= kSpinPrice - 1) return;
    PlayEffectIfSoundOn(Eng(), "luckywheel");
    if (ParamEvents::instance) ParamEvents::instance->SpendDiamond(kSpinPrice);
    if (DesignEvents::instance) DesignEvents::instance->SpentDiamond(kSpinPrice);
    Diamond::Instance->SubstractionDiamond(kSpinPrice);
    StartTurn();
}

// Charges nothing and checks only that the wheel is at rest.
void LuckyWheel::SpinButtonClickedWithAd() {
    if (rotateBool) return;
    PlayEffectIfSoundOn(Eng(), "luckywheel");
    StartTurn();
}

void LuckyWheel::OpenPanel() {
    Eng().GetHaptics().LightPulse();
    if (!panel) return;
    SetShown(panel->Parent(), true);
    Eng().Tweens().Move(*panel, target ? target->WorldPosition() : panel->WorldPosition(), kWheelSlideSeconds);
}

// The parent is hidden when the slide has ended, since hiding it at once would cut the slide off.
// The callback tests its reference because the component may be gone by then.
void LuckyWheel::ClosePanel() {
    Eng().GetHaptics().LightPulse();
    if (!panel) return;
    Ref<LuckyWheel> self(this);
    Eng().Tweens().Move(*panel, panelStartPos, kWheelSlideSeconds).OnComplete([self] {
        if (self) self->PanelSetActiveFalse();
    });
}

void LuckyWheel::PanelSetActiveFalse() {
    if (panel) SetShown(panel->Parent(), false);
}

void LuckyWheel::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("wheel", wheel);
    f.Ref("spinButton", spinButton);
    f.Ref("diamondButton", diamondButton);
    f.Ref("adButton", adButton);
    f.Ref("panel", panel);
    f.Ref("target", target);
    f.Ref("spinButtonText", spinButtonText);
    f.Ref("timeToGetSpin", timeToGetSpin);
    f.Field("rotateSpeed", rotateSpeed);
    f.Field("rotateBool", rotateBool);
    f.Field("isStoppped", isStoppped);
    // Local wall-clock time, so without the zone mark.
    f.Computed("nextDay", "string", [](LuckyWheel& w) {
        std::string t = FormatIso8601Utc(w.nextDay);
        if (!t.empty() && t.back() == 'Z') t.pop_back();
        return Value(t);
    });
    f.Field("panelStartPos", panelStartPos);
    // The wheel's angle, which the host and tests may set to rest the wheel on a sector.
    f.Property("wheelAngle", [](LuckyWheel& w) { return w.WheelAngle(); }, [](LuckyWheel& w, float a) {
        if (w.wheel) w.wheel->transform.localEulerAngles.z = a;
    });
    f.Action("SpinButtonClicked", &LuckyWheel::SpinButtonClicked);
    f.Action("SpinButtonClickedWithDiamond", &LuckyWheel::SpinButtonClickedWithDiamond);
    f.Action("SpinButtonClickedWithAd", &LuckyWheel::SpinButtonClickedWithAd);
    f.Action("OpenPanel", &LuckyWheel::OpenPanel);
    f.Action("ClosePanel", &LuckyWheel::ClosePanel);
    f.Action("PanelSetActiveFalse", &LuckyWheel::PanelSetActiveFalse);
}

}  // namespace hl
