// Materials as scene values, so that scene files set a drawn object's named material parameters
// ("_Blend", "_Highlighted") and components hold whole replacement materials.
//
//   "materialFloats": [ ["_Blend", 0.5], ["_Highlighted", 0] ]          named float parameters
//   "mat": [ "hybrid_cat_head", "hybrid_cat_head_done", [["_Blend", 1]] ]  main texture, second
//          texture (may be ""), and parameters (may be left out); null or [] for no material
#pragma once

#include <map>
#include <string>

#include "platform/scene/fields.h"
#include "platform/scene/world.h"

namespace hl {

bool MaterialFloatsFromValue(const Value& v, std::map<std::string, float>& out);
Value MaterialFloatsToValue(const std::map<std::string, float>& floats);
bool MaterialFromValue(const Value& v, Material& out);
Value MaterialToValue(const Material& m);

template <>
struct ValueTraits<std::map<std::string, float>> {
    static constexpr const char* kName = "material parameters";
    static Value To(const std::map<std::string, float>& m) { return MaterialFloatsToValue(m); }
    static bool From(const Value& v, std::map<std::string, float>& out) { return MaterialFloatsFromValue(v, out); }
};

template <>
struct ValueTraits<Material> {
    static constexpr const char* kName = "material";
    static Value To(const Material& m) { return MaterialToValue(m); }
    static bool From(const Value& v, Material& out) { return MaterialFromValue(v, out); }
};

}  // namespace hl
