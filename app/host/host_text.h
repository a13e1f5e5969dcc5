// The words of a host command line and the host's forms of values: parsing what a command takes,
// printing what it answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/value.h"

namespace hl {

class Scene;

// Answer lines.
inline std::string Ok() { return "ok"; }
inline std::string Ok(const std::string& value) { return "ok " + value; }
inline std::string Err(const std::string& message) { return "error " + message; }
inline bool IsError(const std::string& answer) { return answer.rfind("error", 0) == 0; }

std::string Trim(std::string_view s);
// Splits off the first word of `rest` (words are separated by spaces).
std::string NextWord(std::string& rest);
int CountWords(std::string_view s);

// The whole of `text` as a number; "+1" reads as 1. Doubles include "nan" and "inf": callers that
// need a finite number check for one.
bool ParseDouble(const std::string& text, double& out);
bool ParseInt(const std::string& text, int64_t& out);

// A bound as an error message states it, to `digits` significant digits: "0.0001", "166666.6754".
std::string FormatBound(double bound, int digits = 10);

// One value from the front of `text` in the host's forms (a number, true/false/null, a JSON string or
// list, or an address for a reference); `consumed` is how much it took. An address runs to the end of
// the text when `wholeText`, else to the next space.
bool ParseValue(Scene* scene, std::string_view text, bool wholeText, Value& out, size_t& consumed, std::string& error);

// A value inside a `dump`: the host's forms as JSON; a reference as the text `ref "/Path"`, numbers
// that JSON cannot hold (not a number, infinite) as their text.
nlohmann::json ValueToJson(const Value& v);

// JSON as one answer line. Bytes that are not UTF-8 (a damaged content file, a name typed in another
// encoding) are printed as U+FFFD instead of ending the host.
std::string JsonText(const nlohmann::json& j);

}  // namespace hl
