#include "boosts/like_per_second.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(LikePerSecond);

void LikePerSecond::Start() {
    randx = -35;
    randy = Eng().Rng().Range(25.0f, 45.0f);
    Object().transform.localPosition = kStartPosition;
    image_ = GetComponent<Image>();
    StartRoutine(FadeLater());
}

TimedRoutine LikePerSecond::FadeLater() {
    co_await Wait(kFadeAfter);
    fading_ = true;
}

void LikePerSecond::Update(float dt) {
    SceneObject& icon = Object();
    // The swing follows the time since the game started, so it is the same for every icon.
    const float t = static_cast<float>(Eng().Time());
    const Vec2 step{randx * std::sin(std::clamp(2.5f * t, -0.5f, 1.0f)) / 5, randy * dt * 20};
    icon.SetAnchoredPosition(icon.AnchoredPosition() + step);
    if (!fading_) return;
    // A drop of 100 makes it fully transparent; the alpha is kept at 0 rather than below.
    if (image_) image_->color.a = std::max(0.0f, image_->color.a - 100);
    Vec3& s = icon.transform.localScale;
    s = {s.x / 1.000001f, s.y / 1.000001f, s.z / 1.000001f};
}

void LikePerSecond::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("rand", rand);
    f.Field("randx", randx);
    f.Field("randy", randy);
}

}  // namespace hl
