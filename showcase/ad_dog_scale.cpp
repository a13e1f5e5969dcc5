/*
 * Start keeps the scene scale as the goal and zeroes the object; Update then closes a share of the
 * gap that rises to 1 over 15 seconds.
 */
#include "showcase/ad_dog_scale.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(AdDogScale);

void AdDogScale::Start() {
    lastScale = Object().transform.localScale;
    Object().transform.localScale = {0, 0, 0};
}

void AdDogScale::Update(float dt) {
    lerp = std::min(1.0f, lerp + dt / 15);
    Vec3& s = Object().transform.localScale;
    // The share applies to the gap still left: at lerp 0.5, 0.8 on the way to 1 becomes 0.9.
    s = {s.x + lerp * (lastScale.x - s.x), s.y + lerp * (lastScale.y - s.y), s.z + lerp * (lastScale.z - s.z)};
}

void AdDogScale::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("lastScale", lastScale);
    f.Field("lerp", lerp);
}

}  // namespace hl
