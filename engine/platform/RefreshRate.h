#pragma once
#include <cstdint>

namespace engine {

// A display's refresh rate as a ratio (59.94 Hz is 60000/1001).
struct RefreshRate {
    std::uint32_t numerator = 60;
    std::uint32_t denominator = 1;
    double Hz() const { return denominator ? static_cast<double>(numerator) / denominator : 0.0; }
};

}  // namespace engine
