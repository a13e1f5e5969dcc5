/*
 * Raises the material's _Blend from 0 to 1 by the time passed since Awake, then holds it at 1.
 */
#include "showcase/ad_without_ping_pong_shader.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/registry.h"

namespace hl {

HL_REGISTER_COMPONENT(AdWihtoutPingPongShader);

void AdWihtoutPingPongShader::Awake() { loadedAt_ = Eng().Time(); }

void AdWihtoutPingPongShader::Update(float) {
    // A time of 0 or less leaves the material alone and avoids a division by zero.
    if (!renderer || time <= 0) return;
    const float since = static_cast<float>(Eng().Time() - loadedAt_);
    renderer->SetMaterialFloat("_Blend", std::clamp(since / time, 0.0f, 1.0f));
}

void AdWihtoutPingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("renderer", renderer);
    f.Field("time", time);
}

}  // namespace hl
