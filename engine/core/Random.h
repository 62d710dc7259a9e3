#pragma once
#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

// The one shared generator. Float ranges include both ends; integer ranges exclude the upper end.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();                      // 0..1 inclusive
    static float Range(float min, float max);  // min..max inclusive
    static int Range(int min, int max);        // min..max-1; min when max <= min
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotationUniform();
    static std::uint32_t NextUInt();
};

}  // namespace engine
