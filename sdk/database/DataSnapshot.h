#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// The value at one place of the database when it was read. Its children come in the read's
// order: by the value of the ordering child when the query asked for one (missing first, then
// false, true, numbers, strings, objects; ties by key), else by key.
class DataSnapshot {
public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, nlohmann::json value, std::optional<std::string> orderByChild = std::nullopt)
        : key_(std::move(key)), value_(std::move(value)), orderByChild_(std::move(orderByChild)) {}

    const std::string& Key() const { return key_; }
    bool Exists() const { return !value_.is_null(); }
    const nlohmann::json& Value() const { return value_; }
    // The value as JSON text; empty when there is nothing here.
    std::string GetRawJsonValue() const;
    std::vector<DataSnapshot> Children() const;
    std::size_t ChildrenCount() const { return value_.is_object() ? value_.size() : 0; }
    DataSnapshot Child(const std::string& key) const;

    // Key order: keys that are 32-bit integers first, by value, then the rest as text.
    static bool KeyLess(const std::string& a, const std::string& b);

private:
    std::string key_;
    nlohmann::json value_;
    std::optional<std::string> orderByChild_;
};

}  // namespace sdk
