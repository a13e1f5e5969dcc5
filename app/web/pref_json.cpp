/*
 * Converts preference values to and from pairs of a type number and a value. ChangesToJson writes
 * them through Encode, and ValuesFromJson hands each entry to Decode, which accepts a value only
 * when its JSON kind suits the type number. Both directions share the same three numbers, so
 * changing one would make values already saved be misread or skipped.
 */
#include "app/web/pref_json.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace hl {

namespace {

constexpr int kInt = 0, kFloat = 1, kString = 2;

nlohmann::json Encode(const PrefValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return nlohmann::json::array({kInt, *i});
    if (const auto* f = std::get_if<float>(&value)) {
        // JSON has no infinities or NaN: those travel as text and read back as the same float.
        if (!std::isfinite(*f)) return nlohmann::json::array({kFloat, std::isnan(*f) ? "NaN" : *f > 0 ? "Infinity" : "-Infinity"});
        // Every finite float fits a double exactly, so the cast back in Decode restores it.
        return nlohmann::json::array({kFloat, static_cast<double>(*f)});
    }
    return nlohmann::json::array({kString, std::get<std::string>(value)});
}

bool Decode(const nlohmann::json& j, PrefValue& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer()) return false;
    const auto type = j[0].get<int64_t>();
    const nlohmann::json& v = j[1];
    if (type == kInt && v.is_number_integer()) {
        // Read in 64 bits so that the range is checked before narrowing: 2147483648 is refused,
        // not wrapped.
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    // Whole numbers count too, so [1, 3] reads as 3.0.
    if (type == kFloat && v.is_number()) {
        out = static_cast<float>(v.get<double>());
        return true;
    }
    if (type == kFloat && v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (type == kString && v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    return false;
}

}  // namespace

std::string ChangesToJson(std::span<const PrefChange> changes) {
    nlohmann::json out = nlohmann::json::object();
    for (const PrefChange& c : changes) out[std::string(c.key)] = c.value ? Encode(*c.value) : nlohmann::json();
    // Invalid UTF-8 would make a default dump throw; here it becomes the replacement character.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ValuesFromJson(const std::string& json, std::map<std::string, PrefValue>& out, int& skipped) {
    skipped = 0;
    // With exceptions off, broken text gives a discarded value, which is not an object, so one
    // check covers both cases.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) return false;
    for (const auto& item : parsed.items()) {
        PrefValue value;
        if (Decode(item.value(), value)) out[item.key()] = std::move(value);
        else ++skipped;
    }
    return true;
}

}  // namespace hl
