/*
 * Parses JSON text under a depth limit and reads numbers out of the result within given bounds. A
 * value of the wrong type or outside the bounds yields nullopt, so callers have one failure case
 * to handle.
 */
#include "engine/storage/JsonText.h"

#include <cmath>

namespace engine {

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error) {
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // Once set, the flag stays set and the callback rejects what follows. If a syntax error
        // further on throws, the handler still reports the depth as the reason.
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), limit);
        if (tooDeep) {
            if (error) *error = "nested deeper than " + std::to_string(kMaxDepth);
            return std::nullopt;
        }
        return value;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = tooDeep ? "nested deeper than " + std::to_string(kMaxDepth) : e.what();
        return std::nullopt;
    }
}

std::optional<double> JsonText::Number(const nlohmann::json& value, double lo, double hi) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
    return d;
}

std::optional<int64_t> JsonText::Integer(const nlohmann::json& value, int64_t lo, int64_t hi) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const uint64_t u = value.get<uint64_t>();
            // The sign is tested before the cast: hi = -1 would turn into the largest uint64_t and
            // let everything through. Past this line u fits an int64_t.
            if (hi < 0 || u > static_cast<uint64_t>(hi)) return std::nullopt;
            return static_cast<int64_t>(u) < lo ? std::nullopt : std::optional<int64_t>(static_cast<int64_t>(u));
        }
        const int64_t i = value.get<int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    // Beyond 2^53 a double no longer holds whole numbers exactly; such a value is no count of ours.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0) return std::nullopt;
    // The 2^53 bound also keeps this cast in range.
    const auto i = static_cast<int64_t>(d);
    if (i < lo || i > hi) return std::nullopt;
    return i;
}

}  // namespace engine
