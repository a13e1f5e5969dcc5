#include "ui/delayed_replay.h"

#include "platform/scene/animation.h"

namespace hl {

void DelayedReplay::Start() {
    if (animator) animator->Play(animationName);
}

// Requests of one frame make one replay; a request during a wait starts a wait of its own.
void DelayedReplay::Update(float) {
    if (!playBool) return;
    playBool = false;
    StartRoutine(ReplayLater());
}

TimedRoutine DelayedReplay::ReplayLater() {
    co_await Wait(10.0f);
    if (animator) animator->Play(animationName);
}

void DelayedReplay::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("animator", animator);
    f.Field("animationName", animationName);
    f.Field("playBool", playBool);
}

}  // namespace hl
