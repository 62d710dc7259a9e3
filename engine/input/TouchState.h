#pragma once
#include "engine/math/Types.h"

namespace engine {

enum class TouchPhase { None, Began, Moved, Stationary, Ended, Canceled };

// The primary touch as one frame sees it. Positions are screen pixels from the lower left.
struct TouchState {
    int touchId = 0;             // a new id for every touch
    TouchPhase phase = TouchPhase::None;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};         // movement since the previous frame
    Vector2 startPosition{0.0f};
    bool isPressed = false;
    bool wasPressedThisFrame = false;
    bool wasReleasedThisFrame = false;
    float startTime = 0.0f;      // unscaled seconds
};

}  // namespace engine
