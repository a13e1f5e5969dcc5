#include "boosts/professor.h"

#include "boosts/boost_support.h"
#include "boosts/proffesor_boosts.h"
#include "evolution/part_discount.h"
#include "platform/scene/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"

namespace hl {

template <class Base>
ProffesorBoosts* Professor<Base>::Cycle() const {
    SceneObject* parent = this->Object().Parent();
    return parent ? parent->template GetComponent<ProffesorBoosts>() : nullptr;
}

template <class Base>
void Professor<Base>::SetCycleCounter(float seconds) {
    if (ProffesorBoosts* cycle = Cycle()) cycle->counter = seconds;
}

template <class Base>
void Professor<Base>::ClickWindowStep(float dt) {
    if (!clickCountDownBool) return;
    clickCountDown -= dt;
    if (clickCountDown >= 0) return;
    clickCountDown = kClickWindow;
    clickCountDownBool = false;
    SetCycleCounter(kNextAfterEnd);
    MoveToOutSide();
}

template <class Base>
bool Professor<Base>::TappedOn(const std::string& tag) const {
    Input& input = this->Eng().GetInput();
    if (!input.PointerDown()) return false;
    const auto hits = input.Raycast(this->GetScene(), input.PointerPosition());
    return !hits.empty() && hits.front()->tag == tag;
}

template <class Base>
void Professor<Base>::WalkTo(float worldX, float delay, std::function<void()> done) {
    SceneObject& self = this->Object();
    TweenRunner& tweens = this->Eng().Tweens();
    tweens.KillAll(self);
    const Vec3 at = self.WorldPosition();
    tweens.Move(self, {worldX, at.y, at.z}, 1.5f).SetDelay(delay).OnComplete(std::move(done));
}

template <class Base>
void Professor<Base>::EnableAnimation(bool on) {
    if (auto* animation = this->template GetComponent<AnimationPlayer>()) animation->SetEnabled(on);
}

template <class Base>
bool Professor<Base>::CountdownRunsOut(float dt) {
    timeLabel_.Show(countdownText.get(), this->Multipletime, /*withHours=*/true);
    this->Multipletime -= dt;
    TintLastSeconds(countdownText.get(), this->Multipletime, redColor);
    // Only a running bonus shows the badge: a countdown on its own zero time changes nothing else.
    if (extraTimeBool && this->Multipletime > 0 && this->Multipletime <= 15)
        ShowBadge(extraTimeSprite.get(), extraTimeBool, "ExtraTimeSpriteAnim2");
    if (this->Multipletime > 0) return false;
    this->Multipletime = 0;
    if (countdownText) countdownText->color = Color{};
    return true;
}

template <class Base>
void Professor<Base>::ResetBadgeNow() {
    ResetBadge(extraTimeSprite.get(), extraTimeBool);
}

template <class Base>
void Professor<Base>::SlideIn(SceneObject* panel) {
    SlidePanelIn(this->Eng(), panel, target.get());
}

template <class Base>
void Professor<Base>::SlideOut(SceneObject* panel) {
    SlidePanelOut(this->Eng(), panel, panelStartPos);
}

template <class Base>
void Professor<Base>::Describe(Fields& f) {
    Base::Describe(f);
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

template class Professor<PartDiscount>;
template class Professor<TimedBoost>;

}  // namespace hl
