#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// A float shown with its own precision switches to scientific notation past this many digits
// before the point; small magnitudes switch below 1e-4.
constexpr int kGeneralMaxDigits = 7;

std::string WithSign(bool negative, std::string digits) {
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
}

} // namespace

std::string NumberFormat::General(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    const bool negative = std::signbit(value);
    const float magnitude = std::fabs(value);

    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // scale: the value is 0.d1d2d3... x 10^scale
    const int scale = exponent + 1;
    const int digitCount = static_cast<int>(digits.size());
    const int maxDigits = digitCount > kGeneralMaxDigits ? digitCount : kGeneralMaxDigits;

    std::string out;
    if (scale > maxDigits || scale < -3) {
        out.push_back(digits[0]);
        if (digitCount > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        const int e = scale - 1;
        out.push_back('E');
        out.push_back(e < 0 ? '-' : '+');
        const int absE = e < 0 ? -e : e;
        if (absE < 10) out.push_back('0');
        out += std::to_string(absE);
    } else if (scale <= 0) {
        out = "0.";
        out.append(static_cast<size_t>(-scale), '0');
        out += digits;
    } else if (scale >= digitCount) {
        out = digits;
        out.append(static_cast<size_t>(scale - digitCount), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
    }
    return WithSign(negative, out);
}

std::string NumberFormat::Fixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The exact decimal expansion of a double needs at most 1074 fractional digits; interface
    // numbers are far from that, 400 covers every value above 1e-300 exactly enough to round.
    static thread_local char buffer[1600];
    // Printed correctly rounded 21 places past the rounding digit, the digits up to it and the
    // side of the half it falls on are the exact expansion's, unless those 21 places read
    // exactly 5 and then zeros: a value that close to a half may lie on it or just below it, and
    // only the exact expansion tells.
    auto print = [&](int places) { return std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, places); };
    auto result = fewPlaces && decimals < 379 ? print(decimals + 21) : print(400);
    if (fewPlaces && decimals < 379 && std::string_view(result.ptr - 21, 21) == "500000000000000000000") result = print(400);
    std::string text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t point = text.find('.');
    std::string intPart = text.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : text.substr(point + 1);
    frac.resize(static_cast<size_t>(decimals) + 1, '0');
    const bool roundUp = frac.back() >= '5';
    frac.pop_back();

    std::string digits = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    const size_t intLength = digits.size() - static_cast<size_t>(decimals);
    std::string out = digits.substr(0, intLength);
    if (decimals > 0) out += "." + digits.substr(intLength);
    bool allZero = true;
    for (char c : digits)
        if (c != '0') allZero = false;
    return WithSign(negative && !allZero, out);
}

} // namespace engine
