/*
 * Moves the icon along a direction drawn once in Start, while a routine raises shrinking_ after
 * its wait and so switches on the shrinking in Update.
 */
#include "boosts/like_icon_movement.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(LikeIconMovement);

void LikeIconMovement::Start() {
    randx = Eng().Rng().Range(-5.0f, 1.0f);
    randy = Eng().Rng().Range(-5.0f, 2.0f);
    StartRoutine(ShrinkLater());
}

TimedRoutine LikeIconMovement::ShrinkLater() {
    co_await Wait(kShrinkAfter);
    shrinking_ = true;
}

void LikeIconMovement::Update(float dt) {
    SceneObject& icon = Object();
    // A drawn randx of -2 moves the icon 300 units to the left per second.
    icon.SetAnchoredPosition(icon.AnchoredPosition() + Vec2{randx, randy} * (dt * kSpeed));
    if (shrinking_) {
        Vec3& s = icon.transform.localScale;
        // The scale goes from 1 to about 0.67, 0.44 and 0.30 in three frames.
        s = {s.x / kShrinkPerFrame, s.y / kShrinkPerFrame, s.z / kShrinkPerFrame};
    }
}

void LikeIconMovement::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("rand", rand);
    f.Field("randx", randx);
    f.Field("randy", randy);
}

}  // namespace hl
