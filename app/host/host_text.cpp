/*
 * Splits command lines into words, reads the host's value forms into a Value and turns values back
 * into JSON. ParseValue chooses a reader by the first character: an address goes to AddressWalker,
 * a quote or square bracket to the JSON parser, and anything else is one word tried as a literal,
 * an integer and then a double. Each reader reports how many characters it took, so that a caller
 * can go on behind the value. No state is kept between calls.
 */
#include "app/host/host_text.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "app/host/address.h"
#include "platform/base/json_depth.h"
#include "platform/base/portable.h"

namespace hl {

// The casts matter: std::isspace is undefined for a negative char, which bytes outside ASCII can
// be.
std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Both the word and what is left come out trimmed: "  wait  5 " gives "wait" and leaves "5". With
// no space left, the whole text is the word and `rest` becomes empty.
std::string NextWord(std::string& rest) {
    rest = Trim(rest);
    const size_t space = rest.find(' ');
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? "" : Trim(rest.substr(space + 1));
    return word;
}

// Counts the steps from space to non-space, so runs of spaces count once: "a  b" is 2.
int CountWords(std::string_view s) {
    int count = 0;
    bool inWord = false;
    for (char c : s) {
        const bool space = std::isspace(static_cast<unsigned char>(c));
        if (!space && !inWord) ++count;
        inWord = !space;
    }
    return count;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    return ParseWholeDouble(begin, text.data() + text.size(), out);
}

bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed: from_chars reports overflow in `ec`, but reads "12x" as 12 without an
    // error and only `end` shows the leftover.
    return ec == std::errc() && end == text.data() + text.size();
}

std::string FormatBound(double bound, int digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, bound);
    return text;
}

namespace {

bool IsAddressStart(char c) { return c == '/' || c == '~' || c == '@'; }

bool ParseAddressValue(Scene* scene, std::string_view text, bool wholeText, Value& out, size_t& consumed,
                       std::string& error) {
    // An address value runs to the end (it may hold spaces) when it is the last argument.
    const size_t end = wholeText ? text.size() : std::min(text.find(' '), text.size());
    Target t;
    AddressWalker walker(scene);
    if (!walker.Resolve(text.substr(0, end), t, error)) return false;
    // An address may name a field, which then has to hold a reference itself and is read through,
    // or an object or component, which becomes the reference.
    if (t.field) {
        Value v = t.field->get(*t.component);
        if (!v.Is<RefValue>()) {
            error = "the address names a field that holds no reference";
            return false;
        }
        out = v;
    } else {
        out = Value(RefValue{t.object, t.component});
    }
    consumed = end;
    return true;
}

// A JSON string or array: finds where it ends, then lets the JSON parser read it.
bool ParseJsonValue(std::string_view text, Value& out, size_t& consumed, std::string& error) {
    // Only square brackets outside strings count towards the depth. In `[1,"]"] x` the quoted
    // bracket is passed over and 7 characters are taken. The text starts with a quote or an
    // opening bracket, so the depth is at least 1 whenever a closing bracket is met.
    size_t depth = 0, i = 0;
    bool inString = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0) {
                    ++i;
                    break;
                }
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[') {
            // Refused before the parser or the value's conversion recurse into it.
            if (++depth > kMaxJsonDepth) {
                error = "a value nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
                return false;
            }
        } else if (c == ']') {
            if (--depth == 0) {
                ++i;
                break;
            }
        }
    }
    // A backslash as the last character carries `i` past the end, hence the bound. An unclosed
    // string or list takes the whole text, and the parser then refuses it.
    consumed = std::min(i, text.size());
    if (!JsonDepthWithin(text.substr(0, consumed))) {
        error = "a value nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        if (JsonToValue(nlohmann::json::parse(text.substr(0, consumed)), out)) return true;
        error = "a value cannot be a JSON object";
        return false;
    } catch (const nlohmann::json::exception&) {
        error = "malformed value " + std::string(text.substr(0, 40));
        return false;
    }
}

}  // namespace

bool ParseValue(Scene* scene, std::string_view text, bool wholeText, Value& out, size_t& consumed, std::string& error) {
    if (text.empty()) {
        error = "expected a value";
        return false;
    }
    if (IsAddressStart(text[0])) return ParseAddressValue(scene, text, wholeText, out, consumed, error);
    if (text[0] == '"' || text[0] == '[') return ParseJsonValue(text, out, consumed, error);
    const size_t end = std::min(text.find(' '), text.size());
    const std::string word(text.substr(0, end));
    consumed = end;
    if (word == "true" || word == "false") {
        out = Value(word == "true");
        return true;
    }
    if (word == "null") {
        out = Value();
        return true;
    }
    int64_t i;
    // A whole number outside 32 bits is not an error but goes on to the double below: 5 is an
    // int32, 3000000000 a double.
    if (ParseInt(word, i) && i >= INT32_MIN && i <= INT32_MAX) {
        out = Value(static_cast<int32_t>(i));
        return true;
    }
    double d;
    if (ParseDouble(word, d)) {
        out = Value(d);
        return true;
    }
    error = "expected a number, true/false, a JSON string or list, or an address; got \"" + word + "\"";
    return false;
}

nlohmann::json ValueToJson(const Value& v) {
    if (auto* list = v.As<ValueList>()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : *list) out.push_back(ValueToJson(item));
        return out;
    }
    if (auto* s = v.As<std::string>()) return *s;
    if (v.Is<RefValue>()) return FormatValue(v);
    double d;
    // JSON has no literal for nan or infinity, so these stay text; the parse below would throw on
    // them.
    if (v.ToDouble(d) && !std::isfinite(d)) return FormatValue(v);
    return nlohmann::json::parse(FormatValue(v));
}

// The indent of -1 keeps the answer on one line. The default error handler would throw on bytes
// that are not UTF-8.
std::string JsonText(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace hl
