/*
 * Polls game state every frame and carries it over to model pieces: part progress to the eyes'
 * depth, the owned count to the wasp's back, and an animation flag to an object. No piece keeps a
 * state of its own, so the first two follow the value down as well as up.
 */
#include "evolution/visuals/part_pieces.h"

#include "evolution/animal_product.h"
#include "evolution/evolution_support.h"
#include "core/product_class.h"
#include "evolution/visuals/play_animation.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(EyesAnim);
HL_REGISTER_COMPONENT(SetActiveWaspBack);
HL_REGISTER_COMPONENT(ActiveObject);

void EyesAnim::Update(float) {
    const float t = PartProgress(productClass.get(), product.get());
    // Computed from the progress each time, not added up, so it cannot drift: 0 gives -5.3 and 0.5
    // gives -5.37.
    Object().transform.localPosition.z = t * -0.14f - 5.3f;
}

void EyesAnim::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("product", product);
}

void SetActiveWaspBack::Start() {
    if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<SpriteRenderer>();
}

void SetActiveWaspBack::Update(float) {
    if (!skinnedMeshRenderer || !productClass) return;
    // At 199 owned the renderer is off, at 200 it is on; SetEnabled is called only when that
    // differs from the current state.
    const bool drawn = productClass->owned >= 200;
    if (skinnedMeshRenderer->IsEnabled() != drawn) skinnedMeshRenderer->SetEnabled(drawn);
}

void SetActiveWaspBack::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("skinnedMeshRenderer", skinnedMeshRenderer);
}

void ActiveObject::Update(float) {
    // Works one way: if `EventBool` goes back to false, `object1` is left as it is.
    if (playAnimation && playAnimation->EventBool) SetShown(object1.get(), true);
}

void ActiveObject::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("playAnimation", playAnimation);
    f.Ref("object1", object1);
}

}  // namespace hl
