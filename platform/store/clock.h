#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hl {

// Time as the game counts it: ticks of 100 ns since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, the unit of the saved date stamps.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01 00:00:00, 719162 days after 0001-01-01.
constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;
// 9999-12-31 23:59:59.9999999, the last representable moment.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Seconds since 1970-01-01 UTC, rounded to the nearest tick, kept within the calendar.
int64_t TicksFromUnixSeconds(double unixSeconds);

// "2026-12-23T12:00:00Z", "2026-12-23T12:00:00", either with fractional seconds
// ("...:00.25Z"), or a bare date "2026-12-23" (midnight). Read as UTC; anything else is
// rejected. Digits beyond the seventh of a fraction are dropped.
std::optional<int64_t> ParseIso8601Utc(std::string_view text);

// "2026-12-23T12:00:00Z", with a fraction (trailing zeros trimmed) only when there is one.
std::string FormatIso8601Utc(int64_t ticks);

// Where the game gets the time: UTC now and the device zone's offset at an instant.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t UtcNowTicks() const = 0;
    // Local time minus UTC at the given UTC instant (DST included), in ticks.
    virtual int64_t LocalOffsetTicksAt(int64_t utcTicks) const = 0;

    int64_t LocalNowTicks() const;
};

// The machine's clock and time zone (the zone as it was when this clock was made).
class SystemClock final : public Clock {
public:
    SystemClock();
    int64_t UtcNowTicks() const override;
    int64_t LocalOffsetTicksAt(int64_t utcTicks) const override;
};

// A clock that only moves when told to, in a zone with one fixed offset; for tests and the
// headless host.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t utcTicks = kUnixEpochTicks, int32_t offsetMinutes = 0)
        : utcTicks_(utcTicks), offsetMinutes_(offsetMinutes) {}

    int64_t UtcNowTicks() const override { return utcTicks_; }
    int64_t LocalOffsetTicksAt(int64_t) const override {
        return int64_t{offsetMinutes_} * 60 * kTicksPerSecond;
    }

    void Set(int64_t utcTicks) { utcTicks_ = utcTicks; }
    // Negative seconds move the clock back, as a player changing the device time would. The
    // clock stops at the calendar's ends (0001-01-01, 9999-12-31); NaN leaves it where it is.
    void Advance(double seconds);
    // The device's zone from now on; it applies to every instant, past ones included.
    void SetOffsetMinutes(int32_t offsetMinutes) { offsetMinutes_ = offsetMinutes; }
    int32_t OffsetMinutes() const { return offsetMinutes_; }

private:
    int64_t utcTicks_;
    int32_t offsetMinutes_;
};

}  // namespace hl
