/*
 * Switches one renderer on or off by a part's owned count, checked every frame once Start has
 * settled which renderer to use.
 */
#include "evolution/visuals/set_active_wasp_back.h"

#include "core/product_class.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(SetActiveWaspBack);

void SetActiveWaspBack::Start() {
    if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<SpriteRenderer>();
}

void SetActiveWaspBack::Update(float) {
    if (!skinnedMeshRenderer || !productClass) return;
    const bool drawn = productClass->owned >= 200;
    // Set only on a change: 199 owned keeps it off, 200 turns it on.
    if (skinnedMeshRenderer->IsEnabled() != drawn) skinnedMeshRenderer->SetEnabled(drawn);
}

void SetActiveWaspBack::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("skinnedMeshRenderer", skinnedMeshRenderer);
}

}  // namespace hl
