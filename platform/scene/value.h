// The dynamic value that scene files, the headless host and the field tables exchange.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/math.h"

namespace hl {

class SceneObject;
class Component;

// A reference as a value: the object, and the component when the reference is to one.
struct RefValue {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    friend bool operator==(const RefValue&, const RefValue&) = default;
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    using Storage = std::variant<std::monostate, bool, int32_t, float, double, std::string, Vec2, Vec3,
                                 Color, RefValue, ValueList>;
    Storage v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int32_t i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(d) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(Vec2 x) : v(x) {}
    Value(Vec3 x) : v(x) {}
    Value(Color c) : v(c) {}
    Value(RefValue r) : v(r) {}
    Value(ValueList l) : v(std::move(l)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    bool Is() const { return std::holds_alternative<T>(v); }
    template <class T>
    const T* As() const { return std::get_if<T>(&v); }

    // Numbers convert between their kinds; nothing else does.
    bool ToDouble(double& out) const;

    friend bool operator==(const Value&, const Value&) = default;
};

// Shortest text that reads back as the same 32-bit float ("30", "0.1", "1e+30").
std::string FormatFloat(float f);
std::string FormatDouble(double d);
std::string QuoteJson(const std::string& s);

// The host's answer form of a value: numbers bare, strings JSON-quoted, booleans true/false,
// references as  ref "/Path",  vectors and lists as JSON arrays.
std::string FormatValue(const Value& value);

// A value from content or host JSON: null, booleans, numbers (integers that fit as int), strings and
// arrays of those. False for an object, which no field takes.
bool JsonToValue(const nlohmann::json& j, Value& out);

}  // namespace hl
