#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/clock.h"

namespace hl {

// Saved date stamps: the decimal text of a signed 64-bit value whose bits 0..61 are ticks and
// bits 62..63 the kind. A local stamp keeps the UTC instant of its local time (wrapped by 2^62
// when that would be negative), so it reads back as the same instant in whatever zone the
// device is in by then. "0" is the "never" stamp every stamp key starts from.
enum class StampKind : uint8_t {
    Unspecified = 0,  // bits 00
    Utc = 1,          // bits 01: bit 62
    Local = 2,        // bits 10: bit 63
};

// A moment as it reads in its kind: for a local stamp, the device's wall-clock ticks.
struct Stamp {
    int64_t ticks = 0;
    StampKind kind = StampKind::Unspecified;

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// Which clock a stamp key is measured against.
enum class StampClock { Local, Utc };

inline constexpr std::string_view kNoStamp = "0";

// The 64-bit value of a stamp. A local stamp is taken back to its UTC instant with the clock's
// zone offset for that wall-clock time.
int64_t EncodeStamp(const Stamp& stamp, const Clock& clock);
// The 64-bit value of a local stamp of the UTC instant `utcTicks`.
int64_t EncodeLocalInstant(int64_t utcTicks);
std::string StampText(const Stamp& stamp, const Clock& clock);

// Rebuilds a stamp from its 64-bit value; a local stamp gets the clock's offset in force at its
// instant. Ticks are kept within 0001-01-01 .. 9999-12-31.
Stamp DecodeStamp(int64_t value, const Clock& clock);
// Text that is not an optional '-' followed by digits, within the signed 64-bit range, reads as
// the "never" stamp "0".
Stamp ParseStamp(std::string_view text, const Clock& clock);
// True for the text of a stamp the game could have written: a signed 64-bit decimal whose kind
// bits are not both set and whose ticks lie within the calendar ("0" included).
bool IsReadableStamp(std::string_view text);

std::string UtcStampNow(const Clock& clock);
// The same text written into the caller's buffer, for a stamp renewed in every frame.
using StampBuffer = std::array<char, 24>;  // a signed 64-bit decimal takes at most 20
std::string_view UtcStampNow(const Clock& clock, StampBuffer& buffer);
std::string LocalStampNow(const Clock& clock);

// Now on the given clock minus the stamp, on tick counts alone, in whole seconds truncated
// toward zero and clamped to the 32-bit range: "0" gives 2^31 - 1, a clock set back before
// the stamp gives a negative count.
int32_t ElapsedSeconds(std::string_view stampText, StampClock which, const Clock& clock);

}  // namespace hl
