#include "core/number_text.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/base/portable.h"

namespace hl {

std::string FixedTwo(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) value = 0;  // no "-0.00" for a negative zero
    // The only binary values exactly halfway between two hundredths are odd multiples of 1/8
    // (x.125, x.375, ...). Nudging those one step away from zero makes the correctly rounded
    // two-decimal form round them away from zero; every other value rounds to its nearest.
    const double eighths = value * 8;
    if (std::trunc(eighths) == eighths && std::fmod(eighths, 2.0) != 0)
        value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
    return FixedText(value, 2);
}

namespace {

struct Band {
    double from;
    const char* suffix;
};

// From 10^12 on, the bounds are the 32-bit floats nearest to the powers of ten, so that a float
// balance of 10^12 lands on the "T" bound exactly.
const std::array<Band, 9> kBands = {{
    {1000.0, "K"},
    {1000000.0, "M"},
    {1000000000.0, "B"},
    {static_cast<double>(1e12f), "T"},
    {static_cast<double>(1e15f), "aa"},
    {static_cast<double>(1e18f), "ab"},
    {static_cast<double>(1e21f), "ac"},
    {static_cast<double>(1e24f), "ad"},
    {static_cast<double>(1e27f), "ae"},
}};

}  // namespace

std::string ShortenedText(double numb) {
    // A balance is always finite; anything else shows as the nearest amount a balance can be.
    if (std::isnan(numb)) numb = 0;
    if (std::isinf(numb)) numb = std::copysign(double(std::numeric_limits<float>::max()), numb);
    if (numb < 1000) return FixedTwo(numb);
    size_t band = kBands.size() - 1;
    for (size_t i = 0; i + 1 < kBands.size(); ++i) {
        if (numb >= kBands[i].from && numb < kBands[i + 1].from) {
            band = i;
            break;
        }
    }
    return FixedTwo(numb / kBands[band].from) + kBands[band].suffix;
}

std::string TimeOfDayText(int64_t seconds) {
    const int64_t s = std::llabs(seconds) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return buf;
}

std::string GeneralText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

}  // namespace hl
