#pragma once
#include <cstdint>
#include <string>

namespace sdk {

// Where a configuration value came from.
enum class ValueSource { Static, Default, Remote };

// A configuration value, kept as text and read as the caller needs it.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // Throws std::invalid_argument when the text is not a number (a missing value reads as 0).
    double DoubleValue() const;
    std::int64_t LongValue() const;
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::Static;
};

}  // namespace sdk
