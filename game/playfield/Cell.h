#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace game {

// One square of the occupancy grid on the ground plane (world x and z).
struct Cell {
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool operator==(const Cell&) const = default;
};

struct CellHash {
    std::size_t operator()(const Cell& c) const noexcept {
        const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
                                static_cast<std::uint32_t>(c.z);
        return std::hash<std::uint64_t>{}(k * 0x9E3779B97F4A7C15ull);
    }
};

}  // namespace game
