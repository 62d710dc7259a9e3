#pragma once

#include <algorithm>

#include "engine/math/Types.h"

namespace engine {

// A particle setting that is one constant or a random value between two constants.
struct MinMaxCurve {
    float min = 0.0f;
    float max = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : min(constant), max(constant) {}
    MinMaxCurve(float lowest, float highest) : min(lowest), max(highest) {}

    // t in 0..1 chooses where between the two constants.
    float Evaluate(float t) const { return min + (max - min) * std::clamp(t, 0.0f, 1.0f); }
};

// A colour that is fixed or chosen at random between two colours.
struct MinMaxGradient {
    Color min;
    Color max;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& constant) : min(constant), max(constant) {}
    MinMaxGradient(const Color& a, const Color& b) : min(a), max(b) {}

    Color Evaluate(float t) const {
        t = std::clamp(t, 0.0f, 1.0f);
        return {min.r + (max.r - min.r) * t, min.g + (max.g - min.g) * t, min.b + (max.b - min.b) * t,
                min.a + (max.a - min.a) * t};
    }
};

}  // namespace engine
