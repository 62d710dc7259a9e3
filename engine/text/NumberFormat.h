#pragma once

#include <string>

namespace engine {

// Number formatting for interface texts. Always uses '.' as the decimal separator, whatever
// the process locale, so that scores and timers read the same on every device.
class NumberFormat {
public:
    // The general format of a float: the shortest digits that read back as the same float,
    // no trailing zeros ("150", "2.5", "0.1"), scientific ("1E+08", "1E-05") only for very
    // large or very small magnitudes.
    static std::string General(float value);
    // Fixed-point with exactly `decimals` digits after the point ("75.46" for 75.456 and 2),
    // rounded half away from zero on the exact value; 0 decimals gives no point at all.
    static std::string Fixed(double value, int decimals);
    // Fixed prints a few places past the rounding digit, which shows it as exactly as printing
    // far enough to be exact. Off only to compare against the latter.
    static inline bool fewPlaces = true;
};

} // namespace engine
