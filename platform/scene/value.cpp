/*
 * Turns dynamic values into the host's text form and parsed JSON into dynamic values. FormatValue
 * picks a printer by the kind held and calls itself for list items; JsonToValue likewise descends
 * into arrays. The two are not exact inverses: references and vectors have a text form, but
 * reading JSON yields only nulls, booleans, numbers, strings and lists.
 */
#include "platform/scene/value.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/base/portable.h"

namespace hl {

// A boolean is not a number here, and `out` is left untouched on failure.
bool Value::ToDouble(double& out) const {
    if (auto* i = As<int32_t>()) { out = *i; return true; }
    if (auto* f = As<float>()) { out = *f; return true; }
    if (auto* d = As<double>()) { out = *d; return true; }
    return false;
}

namespace {
template <class F>
std::string Shortest(F f) {
    // NaN and the infinities have no JSON number form, so they are given as bare words before the
    // general conversion.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return ShortestText(f);
}
}  // namespace

std::string FormatFloat(float f) { return Shortest(f); }
std::string FormatDouble(double d) { return Shortest(d); }

// The arguments ask for compact output with non-ASCII text left unescaped. The replace handler
// puts U+FFFD in place of invalid UTF-8, where the default would throw.
std::string QuoteJson(const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string FormatValue(const Value& value) {
    // std::visit needs an overload that accepts each kind in Value::Storage, so a new kind needs a
    // printer here too.
    struct Printer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatFloat(f); }
        std::string operator()(double d) const { return FormatDouble(d); }
        std::string operator()(const std::string& s) const { return QuoteJson(s); }
        std::string operator()(Vec2 v) const { return "[" + FormatFloat(v.x) + "," + FormatFloat(v.y) + "]"; }
        std::string operator()(Vec3 v) const {
            return "[" + FormatFloat(v.x) + "," + FormatFloat(v.y) + "," + FormatFloat(v.z) + "]";
        }
        std::string operator()(Color c) const {
            return "[" + FormatFloat(c.r) + "," + FormatFloat(c.g) + "," + FormatFloat(c.b) + "," + FormatFloat(c.a) + "]";
        }
        std::string operator()(const RefValue& r) const {
            // A component reference prints the path of its object, so it reads the same as a
            // reference to the object itself.
            SceneObject* o = r.component ? &r.component->Object() : r.object;
            return o ? "ref " + QuoteJson(o->Path()) : "null";
        }
        std::string operator()(const ValueList& list) const {
            std::string out = "[";
            for (size_t i = 0; i < list.size(); ++i) {
                if (i) out += ",";
                out += FormatValue(list[i]);
            }
            return out + "]";
        }
    };
    return std::visit(Printer{}, value.v);
}

bool JsonToValue(const nlohmann::json& j, Value& out) {
    if (j.is_null()) { out = Value(); return true; }
    if (j.is_boolean()) { out = Value(j.get<bool>()); return true; }
    // Must come before the general number test, which also accepts integers. 30 becomes an int,
    // while 3000000000 is beyond 32 bits and becomes a double.
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) out = Value(static_cast<int32_t>(i));
        else out = Value(static_cast<double>(i));
        return true;
    }
    if (j.is_number()) { out = Value(j.get<double>()); return true; }
    if (j.is_string()) { out = Value(j.get<std::string>()); return true; }
    if (j.is_array()) {
        ValueList list;
        for (const auto& item : j) {
            Value v;
            // One unsupported item, however deeply nested, fails the whole array. The items gather
            // in a local list, so `out` is still unchanged then.
            if (!JsonToValue(item, v)) return false;
            list.push_back(std::move(v));
        }
        out = Value(std::move(list));
        return true;
    }
    return false;
}

}  // namespace hl
