/*
 * Moves a reel down by speed times frame time while its y lies above the stop line; enabling
 * resets the speed, not the position.
 */
#include "evolution/loop_list.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(LoopList);

namespace {
constexpr float kStartSpeed = 1250, kSlowing = 230.6f, kMinSpeed = 5, kMaxSpeed = 1000, kStopY = -2100;
}

void LoopList::OnEnable() { speed = kStartSpeed; }

void LoopList::Update(float dt) {
    Vec2 p = Object().AnchoredPosition();
    if (!(p.y > kStopY)) return;
    p.y -= speed * dt;
    Object().SetAnchoredPosition(p);
    // The start speed serves one step only, since the clamp caps it at 1000 here.
    speed = std::clamp(speed - kSlowing * dt, kMinSpeed, kMaxSpeed);
}

void LoopList::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("speed", speed);
}

}  // namespace hl
