/*
 * Parses the text anew on each typed read and throws std::invalid_argument when it does not fit.
 * Empty text reads as 0 or false only with a Static source, which marks a key found nowhere.
 */
#include "sdk/remoteconfig/ConfigValue.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sdk {

double ConfigValue::DoubleValue() const {
    if (source_ == ValueSource::Static && text_.empty()) return 0.0;
    double value = 0;
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    // from_chars refuses a leading plus, so "+5" is parsed from the 5.
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Trailing text as in "12px" leaves ptr before end; "inf" and "nan" parse but are not finite.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) {
        throw std::invalid_argument("The value '" + text_ + "' is not a number.");
    }
    return value;
}

std::int64_t ConfigValue::LongValue() const {
    const double d = DoubleValue();
    // Beyond the range of a 64-bit integer the cast would be undefined.
    if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) {
        throw std::invalid_argument("The value '" + text_ + "' is not a whole number in range.");
    }
    // The cast drops the fraction: "2.9" gives 2 and "-2.9" gives -2.
    return static_cast<std::int64_t>(d);
}

bool ConfigValue::BooleanValue() const {
    if (text_ == "true" || text_ == "1") return true;
    if (text_ == "false" || text_ == "0" || (source_ == ValueSource::Static && text_.empty())) return false;
    throw std::invalid_argument("The value '" + text_ + "' is not a boolean.");
}

}  // namespace sdk
