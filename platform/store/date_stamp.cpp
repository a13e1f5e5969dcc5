#include "platform/store/date_stamp.h"
#include "platform/base/portable.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace hl {
namespace {

constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;
constexpr uint64_t kLocalBit = uint64_t{1} << 63;
// 2^62: a negative UTC instant of a local stamp is stored this much higher.
constexpr int64_t kTicksCeiling = int64_t{1} << 62;

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, kMaxTicks);
}

int64_t WithKindBits(uint64_t ticks, uint64_t kindBits) {
    return BitCast<int64_t>((ticks & kTicksMask) | kindBits);
}

// The offset used to rebuild a local stamp; instants outside the calendar use its ends.
int64_t OffsetForInstant(int64_t utcTicks, const Clock& clock) {
    return clock.LocalOffsetTicksAt(ClampTicks(utcTicks));
}

}  // namespace

int64_t EncodeLocalInstant(int64_t utcTicks) {
    // Only a local time within a day of 0001-01-01 can have an instant before it; the top day
    // below 2^62 is where such instants go.
    utcTicks = std::clamp<int64_t>(utcTicks, 1 - kTicksPerDay, kTicksCeiling - kTicksPerDay);
    if (utcTicks < 0) utcTicks += kTicksCeiling;
    return WithKindBits(uint64_t(utcTicks), kLocalBit);
}

int64_t EncodeStamp(const Stamp& stamp, const Clock& clock) {
    int64_t ticks = ClampTicks(stamp.ticks);
    switch (stamp.kind) {
    case StampKind::Utc:
        return WithKindBits(uint64_t(ticks), kUtcBit);
    case StampKind::Local: {
        // The offset of a wall-clock time: guess the instant with the offset at the wall time
        // read as UTC, then take the offset at that instant (right except inside a DST change).
        int64_t guess = clock.LocalOffsetTicksAt(ticks);
        return EncodeLocalInstant(ticks - clock.LocalOffsetTicksAt(ticks - guess));
    }
    case StampKind::Unspecified:
        break;
    }
    return ticks;
}

std::string StampText(const Stamp& stamp, const Clock& clock) {
    return std::to_string(EncodeStamp(stamp, clock));
}

Stamp DecodeStamp(int64_t value, const Clock& clock) {
    uint64_t bits = BitCast<uint64_t>(value);
    int64_t ticks = int64_t(bits & kTicksMask);
    if (bits & kLocalBit) {
        // Values just under 2^62 are the negative instants of local times early on 0001-01-01.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks += OffsetForInstant(ticks, clock);
        // A time of day before the calendar's first day wraps into that day.
        if (ticks < 0) ticks += kTicksPerDay;
        return {ClampTicks(ticks), StampKind::Local};
    }
    StampKind kind = (bits & kUtcBit) ? StampKind::Utc : StampKind::Unspecified;
    return {ClampTicks(ticks), kind};
}

Stamp ParseStamp(std::string_view text, const Clock& clock) {
    int64_t value = 0;
    if (!text.empty()) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc{} || ptr != end) value = 0;
    }
    return DecodeStamp(value, clock);
}

bool IsReadableStamp(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return false;
    const uint64_t bits = BitCast<uint64_t>(value);
    if ((bits & kUtcBit) && (bits & kLocalBit)) return false;
    const int64_t ticks = int64_t(bits & kTicksMask);
    // Local stamps just under 2^62 are instants early on 0001-01-01.
    return ticks <= kMaxTicks || ((bits & kLocalBit) && ticks > kTicksCeiling - kTicksPerDay);
}

std::string UtcStampNow(const Clock& clock) {
    return StampText({clock.UtcNowTicks(), StampKind::Utc}, clock);
}

std::string_view UtcStampNow(const Clock& clock, StampBuffer& buffer) {
    const int64_t value = EncodeStamp({clock.UtcNowTicks(), StampKind::Utc}, clock);
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<size_t>(end - buffer.data())};
}

std::string LocalStampNow(const Clock& clock) {
    // The UTC instant is known exactly, so no wall-clock time needs resolving.
    return std::to_string(EncodeLocalInstant(clock.UtcNowTicks()));
}

int32_t ElapsedSeconds(std::string_view stampText, StampClock which, const Clock& clock) {
    int64_t now = which == StampClock::Local ? clock.LocalNowTicks() : clock.UtcNowTicks();
    int64_t seconds = (now - ParseStamp(stampText, clock).ticks) / kTicksPerSecond;
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

}  // namespace hl
