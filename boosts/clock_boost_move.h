// The clock's flight while it is in the lab: from point to point of its area, tilting towards each
// leg, and its hands' turns.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/tween.h"

namespace hl {

class ClockBoost;

class ClockBoostMove : public Component {
    HL_COMPONENT(ClockBoostMove)

    float minX = -2, maxX = 2, minY = 0, maxY = 3;  // the flight area, world units
    float xAxis = 0, yAxis = 0;                      // the point flown to
    float x = 0, y = 0;                              // the point being drawn
    float rotX = 0, rotY = 180;                      // tilt and heading of the current leg
    Sequence mySequence;    // the flight
    Sequence mySequence2;   // the hands
    Ref<SceneObject> akrep;     // the hour hand
    Ref<SceneObject> yelkovan;  // the minute hand

    void SelectNewPosition();
    void Move();
    void SetRotationToNormal();
    void MakeClockAnim();
    void KillSequences();

    void Describe(Fields& f) override;

private:
    bool InLab() const;
    void TurnHands();
    TimedRoutine ClockAnim();
};

}  // namespace hl
