/*
 * Converts between tick counts, ISO 8601 text and the system's clocks. Parsing runs through small
 * readers that share one cursor, `pos`: each consumes its piece or returns a failure that ends the
 * parse, and ParseIso8601Utc accepts the text only if the cursor finishes at its end. Calendar
 * arithmetic is left to std::chrono, whose day count starts in 1970, so kEpochDays shifts it to
 * and from the tick calendar. Clock builds local time from two virtual calls, UTC now and the zone
 * offset at that instant.
 */
#include "platform/store/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace hl {
namespace {

using Days = std::chrono::sys_days;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;

constexpr int64_t kEpochDays = kUnixEpochTicks / kTicksPerDay;

// Division rounding toward minus infinity, where C++ truncates toward zero. FloorDiv(-1, 10) is
// -1, not 0, so an instant just before a boundary falls in the earlier day or second.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `count` decimal digits at `pos`, advancing it.
std::optional<int> ReadDigits(std::string_view text, size_t& pos, size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return value;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<int64_t> ParseDate(std::string_view text, size_t& pos) {
    auto y = ReadDigits(text, pos, 4);
    if (!y || !Expect(text, pos, '-')) return std::nullopt;
    auto m = ReadDigits(text, pos, 2);
    if (!m || !Expect(text, pos, '-')) return std::nullopt;
    auto d = ReadDigits(text, pos, 2);
    // Year 0000 passes chrono's own check but would give negative ticks, so it is refused here.
    if (!d || *y < 1) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month(unsigned(*m)),
                                     std::chrono::day(unsigned(*d))};
    // Month and day ranges, leap years included, are checked here: 2026-02-30 is not ok() and
    // fails.
    if (!date.ok()) return std::nullopt;
    int64_t days = Days{date}.time_since_epoch().count() + kEpochDays;
    return days * kTicksPerDay;
}

// "HH:MM:SS" with an optional fraction; ticks into the day.
std::optional<int64_t> ParseTimeOfDay(std::string_view text, size_t& pos) {
    auto h = ReadDigits(text, pos, 2);
    if (!h || !Expect(text, pos, ':')) return std::nullopt;
    auto mi = ReadDigits(text, pos, 2);
    if (!mi || !Expect(text, pos, ':')) return std::nullopt;
    auto s = ReadDigits(text, pos, 2);
    if (!s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    int64_t ticks = ((int64_t{*h} * 60 + *mi) * 60 + *s) * kTicksPerSecond;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t digits = 0;
        int64_t fraction = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
            // Digits past the seventh are still consumed, so that the caller finds the 'Z' or the
            // end of the text next.
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
        }
        if (digits == 0) return std::nullopt;
        // Pads to seven places, one per tick: ".25" reads as 25 with two digits, then five zeros
        // make it 2500000 ticks.
        for (size_t i = digits; i < 7; ++i) fraction *= 10;
        ticks += fraction;
    }
    return ticks;
}

}  // namespace

int64_t TicksFromUnixSeconds(double unixSeconds) {
    if (std::isnan(unixSeconds)) return kUnixEpochTicks;
    // The double sum only selects the range, before llround could overflow. Near the present,
    // doubles of this size lie 128 ticks apart, so the result itself adds the rounded offset to
    // the epoch in integers.
    const double ticks = double(kUnixEpochTicks) + unixSeconds * double(kTicksPerSecond);
    if (ticks <= 0) return 0;
    if (ticks >= double(kMaxTicks)) return kMaxTicks;
    return kUnixEpochTicks + std::llround(unixSeconds * double(kTicksPerSecond));
}

std::optional<int64_t> ParseIso8601Utc(std::string_view text) {
    size_t pos = 0;
    auto ticks = ParseDate(text, pos);
    if (!ticks) return std::nullopt;
    if (pos == text.size()) return ticks;
    if (!Expect(text, pos, 'T')) return std::nullopt;
    auto time = ParseTimeOfDay(text, pos);
    if (!time) return std::nullopt;
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    if (pos != text.size()) return std::nullopt;
    return *ticks + *time;
}

std::string FormatIso8601Utc(int64_t ticks) {
    int64_t days = FloorDiv(ticks, kTicksPerDay);
    // Floored days keep this within 0 and one day, even for negative ticks.
    int64_t inDay = ticks - days * kTicksPerDay;
    std::chrono::year_month_day date{Days{std::chrono::days{days - kEpochDays}}};
    int64_t seconds = inDay / kTicksPerSecond;
    int64_t fraction = inDay % kTicksPerSecond;

    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", int(date.year()),
                          unsigned(date.month()), unsigned(date.day()), int(seconds / 3600),
                          int(seconds / 60 % 60), int(seconds % 60));
    std::string out(buf, size_t(n));
    if (fraction != 0) {
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        std::string digits(buf);
        // A nonzero fraction has a nonzero digit to stop at, so ".2500000" becomes ".25" and never
        // a bare point.
        digits.erase(digits.find_last_not_of('0') + 1);
        out += digits;
    }
    out += 'Z';
    return out;
}

int64_t Clock::LocalNowTicks() const {
    // UTC is read once, so the offset belongs to the very instant it is added to.
    int64_t utc = UtcNowTicks();
    return utc + LocalOffsetTicksAt(utc);
}

SystemClock::SystemClock() {
    // localtime_r need not load the zone settings itself, so they are loaded here.
    tzset();
}

int64_t SystemClock::UtcNowTicks() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::floor<Ticks>(sinceEpoch).count();
}

int64_t SystemClock::LocalOffsetTicksAt(int64_t utcTicks) const {
    // Floored so that a fraction of a second before 1970 counts as second -1, not 0.
    std::time_t at =
        static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    // An instant the system cannot convert gets offset 0, so local time then equals UTC.
    if (localtime_r(&at, &local) == nullptr) return 0;
    return int64_t{local.tm_gmtoff} * kTicksPerSecond;
}

void ManualClock::Advance(double seconds) {
    // Worked in doubles and kept within the calendar, so no amount overflows the tick count.
    if (std::isnan(seconds)) return;
    const double target = double(utcTicks_) + seconds * double(kTicksPerSecond);
    if (target <= 0) utcTicks_ = 0;
    else if (target >= double(kMaxTicks)) utcTicks_ = kMaxTicks;
    else utcTicks_ = std::clamp<int64_t>(utcTicks_ + std::llround(seconds * double(kTicksPerSecond)), 0, kMaxTicks);
}

}  // namespace hl
