/*
 * Writes the blend value into the sprite's material each frame, so a value set elsewhere does not
 * last.
 */
#include "evolution/collection/collection_blend.h"

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(CollectionPingPongShader);

void CollectionPingPongShader::Update(float) {
    if (material) material->material.SetFloat("_Blend", 1);
}

void CollectionPingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("material", material);
}

}  // namespace hl
