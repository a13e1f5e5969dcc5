/*
 * Moves its object left each frame while braking, and stops once x is at or below kEndX.
 */
#include "showcase/loop_list_horizontal.h"

#include <algorithm>

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(LoopListHorizontal);

SceneObject* LoopListHorizontal::Strip() const {
    SceneObject* parent = Object().Parent();
    return parent ? parent->Parent() : nullptr;
}

void LoopListHorizontal::Update(float dt) {
    Vec2 at = Object().AnchoredPosition();
    if (at.x <= kEndX) return;
    at.x -= dt * speed;
    Object().SetAnchoredPosition(at);
    // Loses 215 units a second each second. From 1000, 2250 units take about 3.8 s; the floor of 5
    // keeps a longer way from stalling.
    speed = std::clamp(speed - 215 * dt, 5.0f, 1250.0f);
}

void LoopListHorizontal::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("speed", speed);
}

}  // namespace hl
