// The number texts of the interface: DNA amounts in their short form, two-decimal factors, times
// of day and plain floats.
#pragma once

#include <cstdint>
#include <string>

namespace hl {

// The short number format of every DNA amount on screen: two decimals (halves away from zero) and
// the suffixes K, M, B, T, aa .. ae.
std::string ShortenedText(double numb);
// A value with exactly two decimals, halves away from zero, a point as separator ("F2").
std::string FixedTwo(double value);
// Seconds as the time of day "hh:mm:ss"; whole days are dropped.
std::string TimeOfDayText(int64_t seconds);
// A float in its shortest general form with up to 7 significant digits ("10", "50.72366").
std::string GeneralText(float value);

}  // namespace hl
