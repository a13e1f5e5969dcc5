/*
 * Keeps the clock flying in a chain that renews itself: SelectNewPosition draws a point and calls
 * Move, Move builds a sequence, and its completion calls SelectNewPosition again. The chain breaks
 * when Move finds the flag of the ClockBoost on the same object down, or when KillSequences stops
 * the tweens. The hands turn independently of the legs, in mySequence2, driven by a routine.
 */
#include "boosts/clock_boost_move.h"

#include <cmath>

#include "boosts/clock_boost.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(ClockBoostMove);

bool ClockBoostMove::InLab() const {
    const auto* clock = GetComponent<ClockBoost>();
    // Without a ClockBoost beside it the clock counts as outside, and no leg starts.
    return clock && clock->onScreenClickCountDownBool;
}

void ClockBoostMove::SetRotationToNormal() {
    Eng().Tweens().Rotate(Object(), {0, 180, 0}, 0.5f).SetDelay(0.25f);
}

void ClockBoostMove::SelectNewPosition() {
    mySequence.Kill();
    SetRotationToNormal();
    // A new point more than 2 units from the last; the area set in the scene is wider than that.
    Random& rng = Eng().Rng();
    // Tilt and heading compare the draw with the old point, so xAxis and yAxis are overwritten
    // only after the loop. From (0, 1), a draw of (1.5, 2.5) is about 2.12 away and is taken, with
    // rotX -20 and rotY 160. An area at most 2 units wide and high takes its first draw.
    do {
        x = rng.Range(minX, maxX);
        y = rng.Range(minY, maxY);
        rotX = y > yAxis ? -20.0f : 20.0f;
        rotY = x < xAxis ? 200.0f : 160.0f;
    } while (std::hypot(x - xAxis, y - yAxis) <= 2 && (maxX - minX > 2 || maxY - minY > 2));
    xAxis = x;
    yAxis = y;
    Move();
}

void ClockBoostMove::Move() {
    if (!InLab()) return;
    TweenRunner& tweens = Eng().Tweens();
    const float z = Object().WorldPosition().z;
    Ref<ClockBoostMove> self(this);
    mySequence = tweens.NewSequence();
    // Both tweens begin at 2 s, after the straightening from SelectNewPosition, which ends at 0.75
    // s. A leg therefore lasts 4 s, pause included.
    mySequence.Insert(2.0f, tweens.Move(Object(), {xAxis, yAxis, z}, 2.0f))
        .Insert(2.0f, tweens.Rotate(Object(), {rotX, rotY, 0}, 0.5f))
        .OnComplete([self] {
            if (self) self->SelectNewPosition();
        });
}

void ClockBoostMove::MakeClockAnim() { StartRoutine(ClockAnim()); }

TimedRoutine ClockBoostMove::ClockAnim() {
    // The turns begin 2, 12 and 22 s after the call; each lasts 5 s, so one is over before the
    // next replaces mySequence2.
    co_await Wait(2.0f);
    TurnHands();
    co_await Wait(10.0f);
    TurnHands();
    co_await Wait(10.0f);
    TurnHands();
}

// The hour hand takes the full way to -180 degrees; the minute hand makes 12 turns of 5/12 s each.
void ClockBoostMove::TurnHands() {
    if (!akrep || !yelkovan) return;
    TweenRunner& tweens = Eng().Tweens();
    mySequence2 = tweens.NewSequence();
    mySequence2.Insert(0, tweens.Rotate(*akrep, {0, -180, 0}, 5.0f, RotateMode::FullTurn))
        .Insert(0, tweens.Rotate(*yelkovan, {0, 360, 0}, 0.4166667f, RotateMode::FullTurn)
                       .SetRelative()
                       .SetEase(Ease::Linear)
                       .SetLoops(12, LoopType::Incremental));
}

void ClockBoostMove::KillSequences() {
    mySequence.Kill();
    mySequence2.Kill();
}

void ClockBoostMove::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("minX", minX);
    f.Field("maxX", maxX);
    f.Field("minY", minY);
    f.Field("maxY", maxY);
    f.Field("xAxis", xAxis);
    f.Field("yAxis", yAxis);
    f.Field("x", x);
    f.Field("y", y);
    f.Field("rotX", rotX);
    f.Field("rotY", rotY);
    f.Ref("akrep", akrep);
    f.Ref("yelkovan", yelkovan);
    f.Action("SelectNewPosition", &ClockBoostMove::SelectNewPosition);
    f.Action("Move", &ClockBoostMove::Move);
    f.Action("SetRotationToNormal", &ClockBoostMove::SetRotationToNormal);
    f.Action("MakeClockAnim", &ClockBoostMove::MakeClockAnim);
}

}  // namespace hl
