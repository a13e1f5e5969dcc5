/*
 * Runs each sweep as one delayed tween whose completion resets the stripe and calls Animate again,
 * so the loop goes on until the stripe or this component is gone.
 */
#include "ui/ui_shine.h"

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/tween.h"

namespace hl {

HL_REGISTER_COMPONENT(UIShine);

void UIShine::Start() { Animate(); }

void UIShine::Animate() {
    if (!shine) return;
    const float delay = Eng().Rng().Range(minDelay, maxDelay);
    Vec3 end = shine->transform.localPosition;
    end.x = offset;
    Ref<UIShine> self(this);
    Eng().Tweens().LocalMove(*shine, end, speed).SetDelay(delay).SetEase(Ease::Linear).OnComplete([self] {
        if (!self || !self->shine) return;
        // The jump must come before Animate, which tweens from the present position: with an
        // offset of 300 the next sweep runs from -300 to 300.
        self->shine->transform.localPosition.x = -self->offset;
        self->Animate();
    });
}

void UIShine::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("shine", shine);
    f.Field("minDelay", minDelay);
    f.Field("maxDelay", maxDelay);
    f.Field("offset", offset);
    f.Field("speed", speed);
    f.Action("Animate", &UIShine::Animate);
}

}  // namespace hl
