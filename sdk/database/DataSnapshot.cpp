/*
 * A snapshot owns a copy of its JSON value, and children are built from it on demand as further
 * snapshots. Sorting compares the ordering child's values by type rank, then within the type, and
 * falls back to KeyLess on a tie. The child snapshots do not inherit the ordering, so their own
 * children come in key order.
 */
#include "sdk/database/DataSnapshot.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace sdk {

namespace {

// Gives a number only when the whole key is the plain decimal form of a 32-bit integer. "42" gives
// 42, while "4x" stops early and "2147483648" is out of range, so both stay text.
std::optional<std::int32_t> AsIndex(const std::string& key) {
    std::int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), v);
    if (ec != std::errc() || ptr != key.data() + key.size() || key.empty()) return std::nullopt;
    // "007" and "-0" are text keys.
    if (std::to_string(v) != key) return std::nullopt;
    return v;
}

int Rank(const nlohmann::json& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

// <0, 0, >0 like a three-way comparison of two ordering values.
int CompareValues(const nlohmann::json& a, const nlohmann::json& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Integers and fractions compare as doubles, so 1 and 1.0 tie and the key decides.
    if (ra == 3) {
        const double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 4) return a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
    return 0;
}

}  // namespace

bool DataSnapshot::KeyLess(const std::string& a, const std::string& b) {
    const auto ia = AsIndex(a), ib = AsIndex(b);
    if (ia && ib) return *ia < *ib;
    // With just one integer key, that one comes first: "10" sorts before "007", which counts as
    // text.
    if (ia != ib && (ia || ib)) return ia.has_value();
    return a < b;
}

std::string DataSnapshot::GetRawJsonValue() const {
    if (!Exists()) return {};
    // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
    // would throw.
    return value_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

DataSnapshot DataSnapshot::Child(const std::string& key) const {
    if (value_.is_object()) {
        if (auto it = value_.find(key); it != value_.end()) return DataSnapshot(key, *it);
    }
    // A missing child is a snapshot holding null, so lookups can be chained without checks.
    return DataSnapshot(key, nullptr);
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> out;
    if (!value_.is_object()) return out;
    for (auto it = value_.begin(); it != value_.end(); ++it) out.emplace_back(it.key(), *it);
    const auto& order = orderByChild_;
    std::stable_sort(out.begin(), out.end(), [&order](const DataSnapshot& a, const DataSnapshot& b) {
        if (order) {
            const auto va = a.Child(*order).Value();
            const auto vb = b.Child(*order).Value();
            const int c = CompareValues(va, vb);
            if (c != 0) return c < 0;
        }
        return KeyLess(a.Key(), b.Key());
    });
    return out;
}

}  // namespace sdk
