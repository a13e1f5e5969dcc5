/*
 * Turns a part's progress into the blend weight of a set of materials. Start gathers the renderers
 * that are set and zeroes their blend. Update then writes only when the progress differs from the
 * last value written, and each write lights the glow and restarts the timer that puts it out.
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

void PingPongShader::Start() {
    materials_.clear();
    for (const auto& r : renderers)
        if (r) {
            materials_.push_back(r);
            r->material.SetFloat("_Blend", 0);
        }
    // Matches the zero blend, so a part already begun is blended and glows on its first update.
    last_ = 0;
}

void PingPongShader::Update(float) {
    float t = PartProgress(productClass.get(), product.get());
    // Clamped before the comparison: going from 0.85 to 0.9 gives 0.8 both times, so nothing is
    // written and no glow starts.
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

}  // namespace hl
