#pragma once
#include <charconv>
#include <string>

namespace game::logtext {

// How our service log lines show values: booleans as True / False, numbers in their shortest
// round-trip form with '.' whatever the locale ("30", "0.5", "0.0012345678").
inline std::string Bool(bool value) { return value ? "True" : "False"; }

inline std::string Number(double value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace game::logtext
