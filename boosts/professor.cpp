/*
 * Supplies the moves and clocks that the professors' own classes build on: walking, testing for a
 * tap, stepping the click window and counting down the bonus. The derived class calls these from
 * its Update and decides what a tap or an ended bonus leads to. The time of the next visit belongs
 * to the ProffesorBoosts on the parent object, which is reached through Cycle and may be absent.
 */
#include "boosts/professor.h"

#include "boosts/boost_support.h"
#include "boosts/proffesor_boosts.h"
#include "platform/base/countdown.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"

namespace hl {

ProffesorBoosts* Professor::Cycle() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponent<ProffesorBoosts>() : nullptr;
}

// Overwrites the time left until the next visit instead of adding to it.
void Professor::SetCycleCounter(float seconds) {
    if (ProffesorBoosts* cycle = Cycle()) cycle->counter = seconds;
}

void Professor::ClickWindowStep(float dt) {
    Countdown window(clickCountDown, clickCountDownBool, Countdown::Ends::BelowZero);
    if (!window.Step(dt)) return;
    // Countdown works on the two members themselves, so this also refills the window to 30 s for
    // the next visit.
    window.Stop(kClickWindow);
    SetCycleCounter(kNextAfterEnd);
    MoveToOutSide();
}

bool Professor::TappedOn(const std::string& tag) const {
    Input& input = Eng().GetInput();
    // A press on a modal panel (or its dim) over the professor is the panel's.
    if (!input.PointerDown() || Modal::AnyShown(GetScene())) return false;
    const auto hits = input.Raycast(GetScene(), input.PointerPosition());
    // Just the first hit counts, so an object in front of him takes the tap.
    return !hits.empty() && hits.front()->tag == tag;
}

void Professor::WalkTo(float worldX, float delay, std::function<void()> done) {
    SceneObject& self = Object();
    TweenRunner& tweens = Eng().Tweens();
    // A walk still under way would otherwise pull him towards its own end at the same time; the
    // new one starts from wherever he stands.
    tweens.KillAll(self);
    const Vec3 at = self.WorldPosition();
    tweens.Move(self, {worldX, at.y, at.z}, 1.5f).SetDelay(delay).OnComplete(std::move(done));
}

void Professor::EnableAnimation(bool on) {
    if (auto* animation = GetComponent<AnimationPlayer>()) animation->SetEnabled(on);
}

bool Professor::CountdownRunsOut(float dt) {
    timeLabel_.Show(countdownText.get(), Multipletime, /*withHours=*/true);
    const bool ranOut = Countdown(Multipletime).Step(dt);
    TintLastSeconds(countdownText.get(), Multipletime, redColor);
    // Only a running bonus shows the badge: a countdown on its own zero time changes nothing else.
    if (extraTimeBool && Multipletime > 0 && Multipletime <= 15)
        ShowBadge(extraTimeSprite.get(), extraTimeBool, "ExtraTimeSpriteAnim2");
    if (!ranOut) return false;
    // A later grant adds to Multipletime, so it has to start from exactly 0.
    Multipletime = 0;
    // Takes back the red that TintLastSeconds may have left on the label.
    if (countdownText) countdownText->color = Color{};
    return true;
}

void Professor::ResetBadgeNow() {
    ResetBadge(extraTimeSprite.get(), extraTimeBool);
}

void Professor::SlideIn(SceneObject* panel) {
    SlidePanelIn(Eng(), panel, target.get());
}

// The derived class must have recorded panelStartPos before this, as ProffesorGift does in its
// Start.
void Professor::SlideOut(SceneObject* panel) {
    SlidePanelOut(Eng(), panel, panelStartPos);
}

void Professor::Describe(Fields& f) {
    TimedBoost::Describe(f);
    f.Field("clickCountDown", clickCountDown);
    f.Field("clickCountDownBool", clickCountDownBool);
    f.Field("moveBool", moveBool);
    f.Field("clickBool", clickBool);
    f.Field("spinBool", spinBool);
    f.Ref("iconSprite", iconSprite);
    f.Ref("countdownText", countdownText);
    f.Ref("button", button);
    f.Ref("extraTimeSprite", extraTimeSprite);
    f.Field("extraTimeBool", extraTimeBool);
    f.Field("redColor", redColor);
    f.Field("panelStartPos", panelStartPos);
    f.Ref("target", target);
    f.Ref("rightButtonPanel", rightButtonPanel);
}

}  // namespace hl
