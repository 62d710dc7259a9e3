#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parsing of JSON that comes from outside the program (files, replies). Every failure, whatever
// the library throws, is one result: no value and a reason. Documents nested deeper than
// kMaxDepth are refused while parsing, because copying or dumping them recurses per level.
class JsonText {
public:
    static constexpr int kMaxDepth = 64;

    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);

    // A number member that is finite and within [lo, hi]; anything else is no value.
    static std::optional<double> Number(const nlohmann::json& value, double lo, double hi);
    // An integral number within [lo, hi] (1.0 counts, 1.5 and 1e20 do not).
    static std::optional<int64_t> Integer(const nlohmann::json& value, int64_t lo, int64_t hi);
};

}  // namespace engine
