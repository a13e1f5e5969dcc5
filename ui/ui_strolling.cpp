/*
 * Moves its own object towards a random target in small steps and draws a new target when it comes
 * near. Update calls UIMove only while moveBool is set; both parking methods clear it, then place
 * the object at its start position or 150 units to the left.
 */
#include "ui/ui_strolling.h"

#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(UIStrolling);

namespace {
float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void UIStrolling::Start() {
    // Recorded before any wandering, because both parking methods work from it.
    startPos = Object().AnchoredPosition();
    minX = -700;
    maxX = -200;
    minY = -200;
    maxY = 700;
    SelectRandomNumber();
}

void UIStrolling::Update(float) {
    if (moveBool) UIMove();
}

void UIStrolling::UIMove() {
    const Vec2 at = Object().AnchoredPosition();
    const Vec2 target{randX, randY};
    // Dividing the offset by its length gives a step of one unit: from (-400, 0) to (-370, 40) the
    // distance is 50 and the step is (0.6, 0.8).
    const float left = Distance(at, target);
    // One unit per frame; a target within one unit is reached exactly.
    const Vec2 next = left <= 1 ? target : at + (target - at) * (1.0f / left);
    Object().SetAnchoredPosition(next);
    // From 10.5 units away one step leaves 9.5, so a new target is drawn before the old one is
    // reached.
    if (Distance(next, target) < 10) SelectRandomNumber();
}

void UIStrolling::SelectRandomNumber() {
    Random& rng = Eng().Rng();
    const Vec2 at = Object().AnchoredPosition();
    // The area is 500 x 900 units, so a point 200 units away always exists.
    do {
        randX = rng.Range(minX, maxX);
        randY = rng.Range(minY, maxY);
    } while (Distance(at, {randX, randY}) < 200);
}

void UIStrolling::SetToStartPos() {
    moveBool = false;
    Object().SetAnchoredPosition(startPos);
}

void UIStrolling::SetToStartPosLeft() {
    moveBool = false;
    Object().SetAnchoredPosition({startPos.x - 150, startPos.y});
}

void UIStrolling::Describe(Fields& f) {
    WanderMotion::Describe(f);
    f.Field("minX", minX);
    f.Field("maxX", maxX);
    f.Field("minY", minY);
    f.Field("maxY", maxY);
    f.Field("startPos", startPos);
    f.Field("randX", randX);
    f.Field("randY", randY);
    f.Field("pos", pos);
    f.Action("UIMove", &UIStrolling::UIMove);
    f.Action("SelectRandomNumber", &UIStrolling::SelectRandomNumber);
    f.Action("SetToStartPos", &UIStrolling::SetToStartPos);
    f.Action("SetToStartPosLeft", &UIStrolling::SetToStartPosLeft);
}

}  // namespace hl
