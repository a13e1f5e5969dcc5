// A button that wanders over the screen one unit per frame inside a fixed area, towards targets
// drawn at least 200 units away, and parks at its start position when its owner says so.
#pragma once

#include "boosts/wander_motion.h"
#include "platform/scene/math.h"

namespace hl {

class UIStrolling : public WanderMotion {
    HL_COMPONENT(UIStrolling)

    float minX = -700, maxX = -200, minY = -200, maxY = 700;  // forced at start
    Vec2 startPos;
    float randX = 0, randY = 0;
    float pos = 0;  // kept for the scene; nothing reads it

    void Start() override;
    void Update(float dt) override;

    void UIMove();
    void SelectRandomNumber();
    void SetToStartPos() override;
    void SetToStartPosLeft() override;

    void Describe(Fields& f) override;
};

}  // namespace hl
