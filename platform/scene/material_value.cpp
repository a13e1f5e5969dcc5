/*
 * Converts materials and their named float parameters to and from scene values. The readers build
 * a separate result and assign it only on success, so a rejected value leaves the caller's object
 * unchanged. The material functions delegate the parameter list to the float functions.
 */
#include "platform/scene/material_value.h"

#include <cmath>

namespace hl {

bool MaterialFloatsFromValue(const Value& v, std::map<std::string, float>& out) {
    if (v.IsNone()) { out.clear(); return true; }
    const auto* list = v.As<ValueList>();
    if (!list) return false;
    std::map<std::string, float> parsed;
    for (const Value& item : *list) {
        const auto* pair = item.As<ValueList>();
        if (!pair || pair->size() != 2) return false;
        const auto* name = (*pair)[0].As<std::string>();
        double d;
        if (!name || name->empty() || !(*pair)[1].ToDouble(d) || !std::isfinite(d)) return false;
        // A repeated name keeps its last value: [["_Blend", 0.5], ["_Blend", 1]] gives 1.
        parsed[*name] = static_cast<float>(d);
    }
    out = std::move(parsed);
    return true;
}

Value MaterialFloatsToValue(const std::map<std::string, float>& floats) {
    ValueList out;
    for (const auto& [k, v] : floats) out.push_back(ValueList{Value(k), Value(v)});
    return Value(std::move(out));
}

bool MaterialFromValue(const Value& v, Material& out) {
    if (v.IsNone()) { out = Material{}; return true; }
    const auto* list = v.As<ValueList>();
    if (!list || list->size() > 3) return false;
    Material parsed;
    if (list->empty()) { out = parsed; return true; }
    const auto* main = (*list)[0].As<std::string>();
    if (!main || main->empty()) return false;
    parsed.mainTexture = *main;
    if (list->size() >= 2) {
        const auto* second = (*list)[1].As<std::string>();
        if (!second) return false;
        parsed.secondTexture = *second;
    }
    // Runs only for three entries; with fewer, the parameters stay as a default Material has them.
    if (list->size() == 3 && !MaterialFloatsFromValue((*list)[2], parsed.floats)) return false;
    out = std::move(parsed);
    return true;
}

Value MaterialToValue(const Material& m) {
    // A material without a main texture becomes [], since the reader refuses an empty first name.
    if (m.mainTexture.empty()) return Value(ValueList{});
    return Value(ValueList{Value(m.mainTexture), Value(m.secondTexture), MaterialFloatsToValue(m.floats)});
}

}  // namespace hl
