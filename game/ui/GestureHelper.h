#pragma once
#include "engine/math/Types.h"

namespace game {

// The tap test on its own: short and still.
class GestureHelper {
public:
    static inline float tapMaxDuration = 0.2f;
    static inline float tapMaxMovement = 10.0f;

    static bool IsTap(const engine::Vector2& startPos, const engine::Vector2& endPos, float duration);
};

}  // namespace game
