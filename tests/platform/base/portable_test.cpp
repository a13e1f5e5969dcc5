// The stand-ins of platform/base/portable.h, checked against the standard library where it has the
// real thing, so that the browser build prints and reads numbers exactly as the desktop does.
#include "platform/base/portable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace hl {
namespace {

// Compares the portable number functions with the standard library: shortest text and fixed text
// against std::to_chars, whole-text parsing against std::from_chars, and BitCast against known bit
// patterns. The helper here gives the reference text for the shortest-form tests, which feed
// chosen edge values followed by random bit patterns to both sides. The parsing table holds the
// expected answer as well, so the two parsers cannot pass by agreeing on a wrong one.
template <class F>
std::string StandardShortest(F value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

TEST(PortableText, ShortestFloatTextMatchesToCharsOnChosenAndRandomValues) {
    std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 30.0f, 100.0f, 0.1f, 0.0001f, 1e-5f, 123456.0f, 1234567.0f,
                                 1e7f, 1e20f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.3f, 2.5f, 1.0f / 3.0f,
                                 16777216.0f, 0.00000005f, 65536.5f};
    // The fixed seed gives the same values on each run with the same library, so a mismatch can be
    // met again.
    std::mt19937 rng(17);
    std::uniform_int_distribution<uint32_t> bits;
    while (values.size() < 20000) {
        // Drawing bits rather than numbers spreads the values over the whole range of exponents,
        // tiny and huge alike.
        const float f = BitCast<float>(bits(rng));
        // Infinities and NaNs are drawn too and dropped; the loop counts kept values, so the total
        // still reaches 20000.
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) ASSERT_EQ(portable::ShortestText(f), StandardShortest(f)) << "bits " << BitCast<uint32_t>(f);
}

TEST(PortableText, ShortestDoubleTextMatchesToChars) {
    std::vector<double> values = {0.0, 1.0, 0.1, 1e100, 5e-324, 1.7976931348623157e308, 123.456, 1e15, 1e16, 1e-7};
    std::mt19937_64 rng(17);
    while (values.size() < 5000) {
        const double d = BitCast<double>(rng());
        if (std::isfinite(d)) values.push_back(d);
    }
    for (double d : values) ASSERT_EQ(portable::ShortestText(d), StandardShortest(d)) << d;
}

TEST(PortableText, ParseWholeDoubleAcceptsAndRefusesAsFromChars) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1", true, 1},        {"-2.5", true, -2.5}, {"1e3", true, 1000}, {".5", true, 0.5},  {"0.1", true, 0.1},
        {"", false, 0},        {"+1", false, 0},     {" 1", false, 0},    {"1 ", false, 0},   {"0x10", false, 0},
        {"1e", false, 0},      {"abc", false, 0},    {"1.2.3", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        double standard = 0, stand_in = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), standard);
        // from_chars also succeeds on a leading number: for "1 " it reads 1 and stops at the
        // space. Requiring the end pointer turns that into the whole-text rule.
        const bool standardOk = r.ec == std::errc() && r.ptr == text.data() + text.size();
        const bool ok = portable::ParseWholeDouble(text.data(), text.data() + text.size(), stand_in);
        EXPECT_EQ(ok, c.ok) << '"' << text << '"';
        EXPECT_EQ(ok, standardOk) << '"' << text << '"';
        if (ok) {
            // The value is compared just on success, since a refused text has no number to check.
            EXPECT_EQ(stand_in, c.value) << text;
        }
    }
}

TEST(PortableText, FixedTextRoundsAsToChars) {
    for (double v : {0.0, 1.005, 2.675, -1.125, 123456789.125, 1e20, 0.004999, 0.005}) {
        // Fixed form writes out the whole integer part: 1e20 with two decimals takes 24
        // characters, so the buffer must be far larger than for the shortest form.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
        char printed[400];
        std::snprintf(printed, sizeof printed, "%.2f", v);
        EXPECT_EQ(FixedText(v, 2), std::string(buf, r.ptr));
        EXPECT_EQ(std::string(printed), std::string(buf, r.ptr)) << "the browser build's printf form differs for " << v;
    }
}

TEST(PortableBits, BitCastKeepsEveryBit) {
    EXPECT_EQ(BitCast<uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(BitCast<float>(0x3f800000u), 1.0f);
    // -0.0 equals 0.0 when compared as a number, so the sign shows in the bits alone.
    EXPECT_EQ(BitCast<uint64_t>(-0.0), 0x8000000000000000ull);
}

}  // namespace
}  // namespace hl
