#include "boosts/tap_like_icon_movement.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(TapLikeIconMovement);

void TapLikeIconMovement::Start() {
    randx = Eng().Rng().Range(1.0f, 5.0f);
    image_ = GetComponent<Image>();
    if (SceneObject* first = Object().Child(0)) label_ = first->GetComponent<Text>();
}

void TapLikeIconMovement::Update(float dt) {
    SceneObject& icon = Object();
    icon.SetAnchoredPosition(icon.AnchoredPosition() + Vec2{0, kRiseSpeed * dt});
    // The fade is per frame, not per second: the icon lives one second, removed by the game manager.
    if (image_) image_->color.a -= 0.007f;
    if (label_) label_->color.a -= 0.006f;
}

void TapLikeIconMovement::Describe(Fields& f) {
    Component::Describe(f);
    f.Field("rand", rand);
    f.Field("randx", randx);
    f.Field("randy", randy);
}

}  // namespace hl
