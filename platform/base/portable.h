// The few standard-library pieces that not every compiler the game is built with has yet (the browser
// build's clang 14 and its libc++ lack <coroutine>, std::bit_cast and floating-point to_chars and
// from_chars). The game uses these names instead, so that it is written once for every compiler; the
// choice between the standard piece and the stand-in is made here and nowhere else.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace hl::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hl::coro
#else
#include <experimental/coroutine>
namespace hl::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hl::coro
#endif

namespace hl {

// The bits of `from` as a `To` of the same size.
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

namespace portable {

// The shortest text that reads back as exactly `value` (finite), in the form std::to_chars gives
// without a format: fixed or scientific, whichever is shorter, fixed on a tie.
template <class F>
std::string ShortestText(F value) {
    static_assert(std::is_floating_point_v<F>);
    constexpr int kMostDigits = std::is_same_v<F, float> ? 9 : 17;
    char buf[400];  // room for the largest double written whole
    int digits = 1;
    for (; digits < kMostDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        const F back = std::is_same_v<F, float> ? static_cast<F>(std::strtof(buf, nullptr)) : static_cast<F>(std::strtod(buf, nullptr));
        if (back == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
    // buf: [-]d[.ddd]e(+|-)XX
    std::string text = buf;
    const bool negative = text[0] == '-';
    const std::string sign = negative ? "-" : "";
    const size_t e = text.find('e');
    std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string sig;  // the significant digits, without the point
    for (char c : mantissa)
        if (c != '.') sig += c;
    while (sig.size() > 1 && sig.back() == '0') sig.pop_back();
    if (sig == "0") return sign + "0";

    std::string scientific = sign + sig.substr(0, 1);
    if (sig.size() > 1) scientific += "." + sig.substr(1);
    char exp[16];  // room for any int exponent, so the compiler sees nothing cut
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    const int point = exponent + 1;  // digits before the point
    if (point <= 0) fixed = "0." + std::string(static_cast<size_t>(-point), '0') + sig;
    else if (static_cast<size_t>(point) < sig.size()) fixed = sign + sig.substr(0, static_cast<size_t>(point)) + "." + sig.substr(static_cast<size_t>(point));
    else {
        // A whole number in fixed form is written exactly (as long as the padded digits, so the
        // choice below is the same), as to_chars writes it: the closest of the equally short texts.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        fixed = buf;
    }
    if (point <= 0) fixed = sign + fixed;
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

// A decimal number filling all of [first, last) as std::from_chars reads one (no leading '+' or
// space, no hexadecimal): false when the text is not one.
inline bool ParseWholeDouble(const char* first, const char* last, double& out) {
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first))) return false;
    const std::string text(first, last);
    const size_t digits = text[0] == '-' ? 1 : 0;
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) return false;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = value;
    return true;
}

}  // namespace portable

// Shortest round-trip text of a finite float or double.
template <class F>
std::string ShortestText(F value) {
#ifdef __cpp_lib_to_chars
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
#else
    return portable::ShortestText(value);
#endif
}

// `value` with `decimals` digits after the point, correctly rounded.
inline std::string FixedText(double value, int decimals) {
#ifdef __cpp_lib_to_chars
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return "NaN";
    return std::string(buf, result.ptr);
#else
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
#endif
}

// Reads a decimal number that fills all of [first, last).
inline bool ParseWholeDouble(const char* first, const char* last, double& out) {
#ifdef __cpp_lib_to_chars
    const auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last;
#else
    return portable::ParseWholeDouble(first, last, out);
#endif
}

}  // namespace hl
