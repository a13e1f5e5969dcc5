/*
 * Pins down the text form of a date stamp: a signed 64-bit decimal that carries a tick count, with
 * bit 62 set for UTC and bit 63 for local time. Local stamps store the UTC instant, so writing and
 * reading both depend on a clock's offset, and several tests move that clock in between. Fixed
 * texts hold the format and round trips hold the two directions together. Further cases cover
 * instants before year one, unreadable text, elapsed seconds and a daylight saving change.
 */
#include "platform/store/date_stamp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace hl {
namespace {

constexpr int64_t kSecond = kTicksPerSecond;
constexpr int64_t kHour = 3600 * kSecond;
// Bit 62 has two roles: it marks a UTC stamp, and for local stamps it is the amount added to an
// instant that falls before tick zero.
constexpr int64_t k2Pow62 = int64_t{1} << 62;
// 2026-12-23 12:00:00 UTC.
constexpr int64_t kWinterNoon = 639'336'240'000'000'000;
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

TEST(StampTextTest, EncodesTicksAndKindBits) {
    ManualClock clock(kWinterNoon, 60);
    EXPECT_EQ(UtcStampNow(clock), "5251022258427387904");     // ticks | 2^62
    StampBuffer buffer;
    EXPECT_EQ(UtcStampNow(clock, buffer), "5251022258427387904");
    // The calendar's last tick, the longest text a UTC stamp has.
    ManualClock last(kMaxTicks, 0);
    EXPECT_EQ(UtcStampNow(last, buffer), UtcStampNow(last));
    EXPECT_EQ(LocalStampNow(clock), "-8584035796854775808");  // UTC ticks | 2^63
    // Neither kind bit is set, so the text is the bare tick count.
    EXPECT_EQ(StampText({kWinterNoon, StampKind::Unspecified}, clock), "639336240000000000");
    // The wall-clock time 13:00 at +01:00 is the instant of noon UTC.
    EXPECT_EQ(StampText({kWinterNoon + kHour, StampKind::Local}, clock), LocalStampNow(clock));
}

struct RoundTripCase {
    // Counted in the stamp's own kind: wall-clock time for Local, UTC for Utc.
    int64_t ticks;
    StampKind kind;
    int32_t offsetMinutes;
};

class StampRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StampRoundTripTest, ReadsBackWhatWasWrittenInTheSameZone) {
    const RoundTripCase& c = GetParam();
    ManualClock clock(kWinterNoon, c.offsetMinutes);
    Stamp stamp{c.ticks, c.kind};
    EXPECT_EQ(ParseStamp(StampText(stamp, clock), clock), stamp);
}

// The extra 1 and 7 ticks show that nothing is rounded to seconds. Offsets run from -12:00 to
// +14:00, with 345 minutes (+05:45) for a zone off the full hour. kMaxTicks at -05:00 has an
// instant five hours past the calendar's end and must still come back as kMaxTicks.
INSTANTIATE_TEST_SUITE_P(
    Stamps, StampRoundTripTest,
    ::testing::Values(RoundTripCase{kWinterNoon, StampKind::Utc, 0},
                      RoundTripCase{kWinterNoon + 1, StampKind::Utc, 120},
                      RoundTripCase{0, StampKind::Utc, 0},
                      RoundTripCase{kMaxTicks, StampKind::Utc, 0},
                      RoundTripCase{kWinterNoon, StampKind::Local, 0},
                      RoundTripCase{kWinterNoon + 7, StampKind::Local, 60},
                      RoundTripCase{kWinterNoon, StampKind::Local, -720},
                      RoundTripCase{kWinterNoon, StampKind::Local, 840},
                      RoundTripCase{kWinterNoon, StampKind::Local, 345},
                      RoundTripCase{kMaxTicks, StampKind::Local, -300},
                      // Within the offset of 0001-01-01: the instant is negative and wraps.
                      RoundTripCase{kHour, StampKind::Local, 120},
                      RoundTripCase{0, StampKind::Local, 840},
                      RoundTripCase{kWinterNoon, StampKind::Unspecified, 60}));

TEST(StampNowTest, NowStampsReadBackAsNowOnTheirClock) {
    ManualClock clock(kWinterNoon + 12'345, -180);
    // Now is read a second time for the expected value, which works only on a clock that stands
    // still between the two reads.
    EXPECT_EQ(ParseStamp(UtcStampNow(clock), clock), (Stamp{clock.UtcNowTicks(), StampKind::Utc}));
    EXPECT_EQ(ParseStamp(LocalStampNow(clock), clock),
              (Stamp{clock.LocalNowTicks(), StampKind::Local}));
}

TEST(StampZoneTest, LocalStampReadInAnotherZoneShowsTheSameInstantThere) {
    ManualClock clock(kWinterNoon, 60);
    std::string stamp = LocalStampNow(clock);
    clock.SetOffsetMinutes(300);
    // Written at 13:00 in +01:00, the stamp holds 12:00 UTC: it shows 17:00 at +05:00 and 04:00 at
    // -08:00.
    EXPECT_EQ(ParseStamp(stamp, clock).ticks, kWinterNoon + 5 * kHour);
    clock.SetOffsetMinutes(-480);
    EXPECT_EQ(ParseStamp(stamp, clock).ticks, kWinterNoon - 8 * kHour);
}

TEST(StampWrapTest, NegativeInstantNearYearOneWrapsBy2Pow62) {
    // 01:00 local on 0001-01-01 at +02:00 is the instant one hour before the calendar starts.
    ManualClock clock(kWinterNoon, 120);
    int64_t value = EncodeStamp({kHour, StampKind::Local}, clock);
    // The instant -1 h is stored as 2^62 - 36,000,000,000 ticks with the local bit on top. Read as
    // signed, that is -2^62 - 36,000,000,000, the number in the next check.
    EXPECT_EQ(value, std::bit_cast<int64_t>(uint64_t(k2Pow62 - kHour) | (uint64_t{1} << 63)));
    EXPECT_EQ(std::to_string(value), "-4611686054427387904");
    EXPECT_EQ(DecodeStamp(value, clock), (Stamp{kHour, StampKind::Local}));

    // Read at -05:00 it would fall before the calendar: the time of day wraps into day one.
    clock.SetOffsetMinutes(-300);
    // -1 h at -05:00 is -6 h; adding one day gives 18:00.
    EXPECT_EQ(DecodeStamp(value, clock), (Stamp{18 * kHour, StampKind::Local}));
}

// A stored count has no sign of its own, so a local count less than one day below 2^62 is taken as
// negative. Here 2^62 - 24 h + 1 tick means -24 h + 1 tick; at +02:00 that is -22 h + 1 tick, and
// the added day makes it 2 h + 1 tick.
TEST(StampWrapTest, OnlyTheTopDayBelow2Pow62CountsAsNegative) {
    ManualClock clock(kWinterNoon, 120);
    // Sets the local bit by hand, so a test can choose the raw count without going through an
    // offset.
    auto local = [](int64_t ticks) {
        return std::bit_cast<int64_t>(uint64_t(ticks) | (uint64_t{1} << 63));
    };
    // One tick inside the top day: the instant one day (less a tick) before 0001-01-01.
    EXPECT_EQ(DecodeStamp(local(k2Pow62 - kTicksPerDay + 1), clock).ticks, 2 * kHour + 1);
    // At the edge it is an ordinary (out of calendar) count, kept at the last moment.
    EXPECT_EQ(DecodeStamp(local(k2Pow62 - kTicksPerDay), clock).ticks, kMaxTicks);
}

struct ParseCase {
    const char* text;
    Stamp expected;
};

class ParseStampTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseStampTest, AcceptsOnlySigned64BitDecimalText) {
    ManualClock clock(kWinterNoon, 60);
    EXPECT_EQ(ParseStamp(GetParam().text, clock), GetParam().expected) << GetParam().text;
}

// Only the local cases depend on the +01:00 clock: -2^63 is the local bit over a count of zero, so
// it reads as 01:00 on the first day. Leading zeros and "-0" are accepted, while a plus sign, a
// space or a number one past either end of int64 turns the whole text into "0".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseStampTest,
    ::testing::Values(
        ParseCase{"0", {0, StampKind::Unspecified}}, ParseCase{"-0", {0, StampKind::Unspecified}},
        ParseCase{"000123", {123, StampKind::Unspecified}},
        ParseCase{"4611686018427387904", {0, StampKind::Utc}},
        ParseCase{"5251022258427387904", {kWinterNoon, StampKind::Utc}},
        ParseCase{"-8584035796854775808", {kWinterNoon + kHour, StampKind::Local}},
        ParseCase{"-9223372036854775808", {kHour, StampKind::Local}},
        // Not a stamp: read as "0".
        ParseCase{"", {0, StampKind::Unspecified}},
        ParseCase{"garbage", {0, StampKind::Unspecified}},
        ParseCase{"+5", {0, StampKind::Unspecified}}, ParseCase{" 5", {0, StampKind::Unspecified}},
        ParseCase{"5 ", {0, StampKind::Unspecified}}, ParseCase{"1.5", {0, StampKind::Unspecified}},
        ParseCase{"--1", {0, StampKind::Unspecified}}, ParseCase{"-", {0, StampKind::Unspecified}},
        ParseCase{"0x10", {0, StampKind::Unspecified}},
        ParseCase{"9223372036854775808", {0, StampKind::Unspecified}},
        ParseCase{"-9223372036854775809", {0, StampKind::Unspecified}},
        ParseCase{"2026-12-23T12:00:00Z", {0, StampKind::Unspecified}}));

// Writes a stamp on one clock setting, then moves the clock and reads the elapsed seconds.
struct ElapsedCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    StampClock which;
    int32_t writeOffsetMinutes;
    double secondsLater;  // negative: the device clock was set back
    int32_t readOffsetMinutes;
    int32_t expected;
};

class ElapsedSecondsTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedSecondsTest, CountsWholeSecondsBetweenInstants) {
    const ElapsedCase& c = GetParam();
    ManualClock clock(kWinterNoon, c.writeOffsetMinutes);
    std::string stamp = c.which == StampClock::Local ? LocalStampNow(clock) : UtcStampNow(clock);
    clock.Advance(c.secondsLater);
    // The zone change must cancel out: moving from +01:00 to +05:00 shifts the decoded stamp and
    // the local now by the same four hours, so 90 seconds stay 90.
    clock.SetOffsetMinutes(c.readOffsetMinutes);
    EXPECT_EQ(ElapsedSeconds(stamp, c.which, clock), c.expected);
}

// Fractions are cut toward zero, so -1.5 gives -1 and not -2. A hundred years of 365 days are
// 3,153,600,000 seconds, above the int32 limit of 2,147,483,647, so the result stops at the nearer
// end of the range instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElapsedSecondsTest,
    ::testing::Values(
        ElapsedCase{"LocalSameZone", StampClock::Local, 60, 90, 60, 90},
        ElapsedCase{"LocalZoneMovedEast", StampClock::Local, 60, 90, 300, 90},
        ElapsedCase{"LocalZoneMovedWest", StampClock::Local, 60, 3600, -480, 3600},
        ElapsedCase{"UtcZoneChanged", StampClock::Utc, 0, 61, 600, 61},
        ElapsedCase{"TruncatesFraction", StampClock::Utc, 0, 45.9, 0, 45},
        ElapsedCase{"ClockSetBack", StampClock::Local, 60, -120, 60, -120},
        ElapsedCase{"SetBackUnderASecond", StampClock::Utc, 0, -0.5, 0, 0},
        ElapsedCase{"SetBackTruncatesTowardZero", StampClock::Utc, 0, -1.5, 0, -1},
        ElapsedCase{"FarFutureClamps", StampClock::Utc, 0, 100.0 * 365 * 86400, 0, kInt32Max},
        ElapsedCase{"FarPastClamps", StampClock::Local, 0, -100.0 * 365 * 86400, 0, kInt32Min}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ElapsedSecondsTest, NoStampOrGarbageIsForeverAgo) {
    ManualClock clock(kWinterNoon, 60);
    // The last text has twenty digits and overflows 64 bits, so it reads as "0" like the others.
    // Tick zero lies 63,933,624,000 seconds before this noon, far more than an int32 holds.
    for (const char* text : {"0", "", "not a number", "99999999999999999999"}) {
        EXPECT_EQ(ElapsedSeconds(text, StampClock::Local, clock), kInt32Max) << text;
        EXPECT_EQ(ElapsedSeconds(text, StampClock::Utc, clock), kInt32Max) << text;
    }
    EXPECT_EQ(ElapsedSeconds(kNoStamp, StampClock::Utc, clock), kInt32Max);
}

// A zone one hour ahead of UTC in winter and two in summer, with the change at `switchAt`.
class DaylightSavingClock final : public Clock {
public:
    DaylightSavingClock(int64_t now, int64_t switchAt) : now_(now), switchAt_(switchAt) {}
    int64_t UtcNowTicks() const override { return now_; }
    // Answers for the instant passed in, not for now, so a winter stamp read in summer keeps its
    // winter offset. The instant of the change itself already counts as summer.
    int64_t LocalOffsetTicksAt(int64_t utcTicks) const override {
        return utcTicks < switchAt_ ? kHour : 2 * kHour;
    }
    void Set(int64_t now) { now_ = now; }

private:
    int64_t now_;
    int64_t switchAt_;
};

TEST(StampDaylightSavingTest, LocalStampUsesTheOffsetInForceAtItsInstant) {
    int64_t switchAt = kWinterNoon + 5 * kHour;
    DaylightSavingClock clock(kWinterNoon, switchAt);
    std::string winterStamp = LocalStampNow(clock);
    // This is 18:00 UTC, shown as 20:00 at +02:00, against 13:00 on the winter stamp.
    clock.Set(switchAt + kHour);
    std::string summerStamp = LocalStampNow(clock);

    EXPECT_EQ(ParseStamp(winterStamp, clock).ticks, kWinterNoon + kHour);
    EXPECT_EQ(ParseStamp(summerStamp, clock).ticks, switchAt + 3 * kHour);
    // Six hours of real time, but the tick counts are wall-clock times: the hour the clocks
    // moved forward counts too.
    EXPECT_EQ(ElapsedSeconds(winterStamp, StampClock::Local, clock), 7 * 3600);
}

}  // namespace
}  // namespace hl

namespace hl {
namespace {

TEST(ReadableStampTest, OnlyTextTheGameCouldHaveWritten) {
    const ManualClock clock(kWinterNoon, 60);
    // The check gets the text alone, so no zone can sway it. -2^63 passes as the local bit over
    // zero ticks; 2^62 - 1 in the list below fails, having no kind bit and a count beyond the
    // calendar.
    for (const std::string& text : {std::string("0"), UtcStampNow(clock), LocalStampNow(clock),
                                    std::string("-9223372036854775808"), std::string("5251022258427387904")}) {
        EXPECT_TRUE(IsReadableStamp(text)) << text;
    }
    // Both kind bits ("-1"), ticks past 9999-12-31, and anything that is not a 64-bit decimal.
    for (const char* text : {"", "garbage", "-1", "1e308", "+5", " 5", "1.5", "9223372036854775808",
                             "4611686018427387903"}) {
        EXPECT_FALSE(IsReadableStamp(text)) << text;
    }
}

}  // namespace
}  // namespace hl
