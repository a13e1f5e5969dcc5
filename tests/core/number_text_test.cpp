// The short number format of every DNA amount, and the time and percentage texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace hl {
namespace {

struct Case {
    double value;
    const char* text;
};

TEST(ShortenedText, BandsAndTwoDecimals) {
    const Case cases[] = {
        {0, "0.00"},
        {999.99, "999.99"},
        {999.999, "1000.00"},  // rounds up but stays below the first band
        {1000, "1.00K"},
        {999999, "1000.00K"},
        {1000000, "1.00M"},
        {1500000000, "1.50B"},
        {999999995903, "1000.00B"},
        {static_cast<double>(1e12f), "1.00T"},  // a float balance of 10^12 lands on the bound exactly
        {1e12, "1.00T"},
        {static_cast<double>(1e15f), "1.00aa"},
        {static_cast<double>(1e18f), "1.00ab"},
        {static_cast<double>(1e21f), "1.00ac"},
        {static_cast<double>(1e24f), "1.00ad"},
        {static_cast<double>(1e27f), "1.00ae"},
        {1e30, "1000.00ae"},
        {static_cast<double>(std::numeric_limits<float>::max()), "340282350557.17ae"},
        {-5.5, "-5.50"},
        {-1234567, "-1234567.00"},  // negative amounts never take a suffix
        {-0.0, "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenedText(c.value), c.text) << c.value;
}

TEST(ShortenedText, HalvesRoundAwayFromZero) {
    const Case cases[] = {
        {0.125, "0.13"},   {0.375, "0.38"}, {2.625, "2.63"}, {-0.125, "-0.13"}, {-2.875, "-2.88"},
        {1125, "1.13K"},   {1005000, "1.00M"},  // 1.005 has no exact binary form and lies below the half
        {1.005, "1.00"},   // the binary value lies below the half
        {2.675, "2.67"},   {0.004999, "0.00"}, {0.005, "0.01"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenedText(c.value), c.text) << c.value;
}

TEST(ShortenedText, NeverShowsInfinityOrNotANumber) {
    EXPECT_EQ(ShortenedText(std::numeric_limits<double>::infinity()), "340282350557.17ae");
    EXPECT_EQ(ShortenedText(std::nan("")), "0.00");
    EXPECT_EQ(ShortenedText(-std::numeric_limits<double>::infinity()), "-340282346638528859811704183484516925440.00");
}

TEST(ShortenedText, FloatBalanceAbove2To24IgnoresSmallAdditions) {
    float balance = 16777216.0f;
    balance += 1.0f;
    EXPECT_EQ(balance, 16777216.0f);
    EXPECT_EQ(ShortenedText(balance), "16.78M");
}

TEST(TimeOfDayText, DropsWholeDays) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},      {100, "00:01:40"},       {3600, "01:00:00"},       {7200, "02:00:00"},
        {86399, "23:59:59"},  {93600, "02:00:00"},     {79538, "22:05:38"},      {2147483647, "03:14:07"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeOfDayText(seconds), text) << seconds;
}

TEST(GeneralText, ShortestFormUpToSevenDigits) {
    EXPECT_EQ(GeneralText(10.0f), "10");
    EXPECT_EQ(GeneralText(10.0f + 10.0f * 0.07f), "10.7");
    EXPECT_EQ(GeneralText(50.723663f), "50.72366");
    EXPECT_EQ(GeneralText(0.5f), "0.5");
}

}  // namespace
}  // namespace hl
