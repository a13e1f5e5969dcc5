/*
 * Checks the conversions between ISO 8601 text, Unix seconds and ticks, then the two clocks that
 * report time in those ticks. Nearly every test measures from one fixed instant, kWinterNoon, so
 * expected values are written as offsets from it. The parser tests come first, and later tests use
 * the parser to check the formatter and to build their instants. The manual clock runs on set
 * values alone, while the system clock tests depend on the machine's time and on the process-wide
 * TZ variable, which a scope guard swaps and restores.
 */
#include "platform/store/clock.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace hl {
namespace {

constexpr int64_t kHour = 3600 * kTicksPerSecond;
// 2026-12-23 12:00:00 UTC in ticks since 0001-01-01.
constexpr int64_t kWinterNoon = 639'336'240'000'000'000;

// An empty ticks means the text must be refused, which differs from 0, the valid result for
// 0001-01-01.
struct IsoCase {
    const char* text;
    std::optional<int64_t> ticks;
};

class ParseIso8601Test : public ::testing::TestWithParam<IsoCase> {};

TEST_P(ParseIso8601Test, ReadsOnlyWellFormedUtcTimes) {
    EXPECT_EQ(ParseIso8601Utc(GetParam().text), GetParam().ticks) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIso8601Test,
    ::testing::Values(
        IsoCase{"2026-12-23T12:00:00Z", kWinterNoon}, IsoCase{"2026-12-23T12:00:00", kWinterNoon},
        IsoCase{"2026-12-23T12:00:00.25Z", kWinterNoon + 2'500'000},
        IsoCase{"2026-12-23T12:00:00.0000001", kWinterNoon + 1},
        IsoCase{"2026-12-23T12:00:00.123456789Z", kWinterNoon + 1'234'567},
        IsoCase{"2026-12-23", kWinterNoon - 12 * kHour},
        IsoCase{"2024-02-29", 638'447'616'000'000'000},
        IsoCase{"1970-01-01T00:00:00Z", kUnixEpochTicks}, IsoCase{"0001-01-01", 0},
        IsoCase{"9999-12-31T23:59:59.9999999Z", kMaxTicks},
        // Rejected.
        IsoCase{"", std::nullopt}, IsoCase{"garbage", std::nullopt},
        IsoCase{"2026-02-29", std::nullopt}, IsoCase{"2026-13-01", std::nullopt},
        IsoCase{"2026-12-32", std::nullopt}, IsoCase{"0000-01-01", std::nullopt},
        IsoCase{"2026-1-23", std::nullopt}, IsoCase{" 2026-12-23", std::nullopt},
        IsoCase{"2026-12-23Z", std::nullopt}, IsoCase{"2026-12-23T", std::nullopt},
        IsoCase{"2026-12-23T12:00", std::nullopt}, IsoCase{"2026-12-23 12:00:00", std::nullopt},
        IsoCase{"2026-12-23T24:00:00", std::nullopt}, IsoCase{"2026-12-23T12:60:00", std::nullopt},
        IsoCase{"2026-12-23T12:00:60", std::nullopt},
        IsoCase{"2026-12-23T12:00:00.Z", std::nullopt},
        IsoCase{"2026-12-23T12:00:00ZZ", std::nullopt},
        IsoCase{"2026-12-23T12:00:00+01:00", std::nullopt}));

TEST(FormatIso8601Test, WritesTheCalendarTimeAndReadsBack) {
    EXPECT_EQ(FormatIso8601Utc(0), "0001-01-01T00:00:00Z");
    EXPECT_EQ(FormatIso8601Utc(kWinterNoon), "2026-12-23T12:00:00Z");
    // Trailing zeros of the fraction are dropped: 2,500,000 ticks print as .25, not .2500000.
    EXPECT_EQ(FormatIso8601Utc(kWinterNoon + 2'500'000), "2026-12-23T12:00:00.25Z");
    EXPECT_EQ(FormatIso8601Utc(kMaxTicks), "9999-12-31T23:59:59.9999999Z");
    for (int64_t ticks : {int64_t{0}, kWinterNoon + 1, kUnixEpochTicks - 1, kMaxTicks}) {
        EXPECT_EQ(ParseIso8601Utc(FormatIso8601Utc(ticks)), ticks);
    }
}

TEST(TicksFromUnixSecondsTest, CountsFromTheUnixEpoch) {
    EXPECT_EQ(TicksFromUnixSeconds(0), kUnixEpochTicks);
    EXPECT_EQ(TicksFromUnixSeconds(1.5), kUnixEpochTicks + 15'000'000);
    EXPECT_EQ(TicksFromUnixSeconds(-1), kUnixEpochTicks - kTicksPerSecond);
    // 2026-12-23T12:00:00Z
    EXPECT_EQ(TicksFromUnixSeconds(1'798'027'200), kWinterNoon);
}

TEST(ManualClockTest, StopsAtTheEndsOfTheCalendarAndIgnoresNotANumber) {
    ManualClock clock(kWinterNoon, 0);
    // 1e18 seconds would be 1e25 ticks, far beyond int64_t, so the limit has to apply before the
    // result becomes an integer.
    clock.Advance(1e18);
    EXPECT_EQ(clock.UtcNowTicks(), kMaxTicks);
    clock.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.UtcNowTicks(), kMaxTicks);
    clock.Advance(-1e300);
    EXPECT_EQ(clock.UtcNowTicks(), 0);
    clock.Set(kWinterNoon);
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.UtcNowTicks(), kWinterNoon);
    EXPECT_EQ(TicksFromUnixSeconds(1e300), kMaxTicks);
    EXPECT_EQ(TicksFromUnixSeconds(-1e300), 0);
}

TEST(ManualClockTest, MovesOnlyWhenToldAndKeepsOneOffset) {
    ManualClock clock(kWinterNoon, 60);
    EXPECT_EQ(clock.UtcNowTicks(), kWinterNoon);
    EXPECT_EQ(clock.LocalNowTicks(), kWinterNoon + kHour);

    clock.Advance(90.25);
    EXPECT_EQ(clock.UtcNowTicks(), kWinterNoon + 902'500'000);
    clock.Advance(-3600);
    EXPECT_EQ(clock.UtcNowTicks(), kWinterNoon + 902'500'000 - kHour);

    // Set discards the earlier advances, so the local time below is 12:00 less 330 minutes, or
    // 06:30.
    clock.Set(kWinterNoon);
    clock.SetOffsetMinutes(-330);
    EXPECT_EQ(clock.OffsetMinutes(), -330);
    EXPECT_EQ(clock.LocalNowTicks(), kWinterNoon - 330 * 60 * kTicksPerSecond);
    // A fixed-offset zone: the same offset at an instant long past.
    EXPECT_EQ(clock.LocalOffsetTicksAt(0), -330 * 60 * kTicksPerSecond);
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string because the setenv below may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            // An unset TZ is not the same as an empty one, so it is removed again. The final tzset
            // makes the C library take up the restored state.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(SystemClockTest, ReadsTheMachineTime) {
    SystemClock clock;
    int64_t expected = TicksFromUnixSeconds(double(std::time(nullptr)));
    // std::time drops the fraction of a second, so the two readings can differ even when taken
    // together; five seconds also covers a slow run.
    EXPECT_NEAR(double(clock.UtcNowTicks()), double(expected), 5.0 * kTicksPerSecond);
}

TEST(SystemClockTest, OffsetFollowsDaylightSavingOfTheZone) {
    // Central European time, rule written out so the test needs no zone database.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    SystemClock clock;
    EXPECT_EQ(clock.LocalOffsetTicksAt(kWinterNoon), kHour);
    int64_t summerNoon = *ParseIso8601Utc("2026-07-01T12:00:00Z");
    EXPECT_EQ(clock.LocalOffsetTicksAt(summerNoon), 2 * kHour);
    // DST begins 2026-03-29 at 01:00 UTC.
    int64_t dstStart = *ParseIso8601Utc("2026-03-29T01:00:00Z");
    // One tick before the change must still count as winter; rounding it up to the whole second
    // would already give the summer offset.
    EXPECT_EQ(clock.LocalOffsetTicksAt(dstStart - 1), kHour);
    EXPECT_EQ(clock.LocalOffsetTicksAt(dstStart), 2 * kHour);
}

}  // namespace
}  // namespace hl
