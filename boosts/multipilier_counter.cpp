#include "boosts/multipilier_counter.h"

#include "boosts/boost_support.h"
#include "boosts/multipilier.h"
#include "platform/base/countdown.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"
#include "platform/scene/ui.h"

namespace hl {

HL_REGISTER_COMPONENT(MultipilierCounter);

Multipilier* MultipilierCounter::Boost() const { return button ? button->GetComponent<Multipilier>() : nullptr; }

// Set up when waking rather than starting, so that a boost restored by the game manager's start,
// which may run first, finds the waiting place recorded and keeps the timer stopped.
void MultipilierCounter::Awake() {
    if (button) buttonStartPos_ = button->WorldPosition();
    Countdown(counter, counterBool).Start(kSeconds);
}

void MultipilierCounter::Update(float dt) {
    Countdown wait(counter, counterBool);
    if (!wait.Running()) return;
    if (!wait.Step(dt)) {
        if (Multipilier* boost = Boost()) boost->clickCountDownBool = false;
        return;
    }
    wait.Stop(kSeconds);
    if (!button || !target) return;
    Ref<SceneObject> flying = button;
    // The caption, wider than the button, would be cut by the screen's edge on the way in: it shows
    // once the button has arrived.
    if (Multipilier* boost = Boost()) Show(boost->descriptionText, false);
    Eng().Tweens().Move(*button, target->WorldPosition(), 3.0f).SetDelay(0.1f).OnComplete([flying] {
        if (!flying) return;
        if (auto* boost = flying->GetComponent<Multipilier>()) {
            boost->clickCountDownBool = true;
            Show(boost->descriptionText, true);
        }
        if (auto* pressable = flying->GetComponent<Button>()) pressable->SetEnabled(true);
    });
}

void MultipilierCounter::SetMoveToStartPos() {
    if (!button) return;
    Eng().Tweens().KillAll(*button);
    button->SetWorldPosition(buttonStartPos_);
}

void MultipilierCounter::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("target", target);
    f.Ref("button", button);
    f.Field("counter", counter);
    f.Field("counterBool", counterBool);
    f.Action("SetMoveToStartPos", &MultipilierCounter::SetMoveToStartPos);
}

}  // namespace hl
