/*
 * Writes the showcase's progress into the material's _Blend each frame.
 */
#include "showcase/ad_ping_pong_shader.h"

#include <algorithm>

#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdPingPongShader);

void AdPingPongShader::Update(float) {
    const std::optional<float> p = source.Read();
    if (!p || !renderer) return;
    // Half progress gives about 0.35; full progress gives 0.704, which the clamp cuts to 0.7.
    renderer->SetMaterialFloat("_Blend", std::clamp(*p / 1.42f, 0.0f, 0.7f));
}

void AdPingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("renderer", renderer);
    source.Describe(f);
}

}  // namespace hl
