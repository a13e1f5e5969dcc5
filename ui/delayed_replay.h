// Replays an element's animation state 10 s after being told that it ended; the state plays once
// when the component starts. DelayAnimation and InstantDelayAnim are the scene's two names for it,
// each with its own request action bound to the end of the animation.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace hl {

class AnimationPlayer;

class DelayedReplay : public Component {
public:
    Ref<AnimationPlayer> animator;
    std::string animationName;
    bool playBool = false;  // a replay is requested

    void Start() override;
    void Update(float dt) override;
    void RequestReplay() { playBool = true; }

    void Describe(Fields& f) override;

private:
    TimedRoutine ReplayLater();
};

}  // namespace hl
