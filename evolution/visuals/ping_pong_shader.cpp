/*
 * Drives material blending from a part's progress. PingPongShader gathers its non-null renderers
 * in Start; its Update then writes to them only when the progress differs from the last value,
 * raising the highlight and restarting the timer that later lowers it. DogPingPongMaterial
 * remembers nothing and writes its ratio every frame.
 */
#include "evolution/visuals/ping_pong_shader.h"

#include <algorithm>

#include "evolution/animal_product.h"
#include "core/product_class.h"
#include "platform/scene/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace hl {

HL_REGISTER_COMPONENT(PingPongShader);
HL_REGISTER_COMPONENT(DogPingPongMaterial);

void PingPongShader::Start() {
    materials_.clear();
    for (const auto& r : renderers)
        if (r) {
            materials_.push_back(r);
            r->material.SetFloat("_Blend", 0);
        }
    // Matches the blend of 0 just written, so a part already begun, say 3 of 10, differs on the
    // first Update, is set to 0.3 and glows.
    last_ = 0;
}

void PingPongShader::Update(float) {
    float t = PartProgress(productClass.get(), product.get());
    // Clamped before the comparison below, so a step from 0.85 to 0.95 counts as no change and
    // starts no glow.
    if (Object().name == "Tiger") t = std::clamp(t, 0.0f, 0.8f);
    const double now = Eng().Time();
    if (t != last_) {
        last_ = t;
        for (const auto& r : materials_)
            if (r) {
                r->material.SetFloat("_Blend", t);
                r->material.SetFloat("_Highlighted", 1);
            }
        glow_.Restart(now);
    }
    if (glow_.Due(now)) SetHighlighted(materials_, 0);
}

void PingPongShader::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("product", product);
    f.Ref("renderers", renderers);
    f.Computed("lastValue", "float", [](PingPongShader& s) { return Value(s.last_); });
    f.Computed("glowPending", "bool", [](PingPongShader& s) { return Value(s.glow_.Pending()); });
}

void DogPingPongMaterial::Update(float) {
    if (!renderer || !productClass) return;
    // A target of 0 would divide by zero: the material then keeps the mom's look.
    const float ratio = needforFinish > 0 ? static_cast<float>(productClass->owned) / needforFinish : 0.0f;
    renderer->material.SetFloat("_Blend", ratio);
}

void DogPingPongMaterial::Describe(Fields& f) {
    Component::Describe(f);
    f.Ref("productClass", productClass);
    f.Ref("renderer", renderer);
    f.Field("needforFinish", needforFinish);
}

}  // namespace hl
