#pragma once

#include "engine/math/Types.h"

namespace engine {

// What the interface needs of the pointer each frame: where the primary touch (or the mouse
// standing in for it) is, in pixels from the lower-left corner of the screen, whether it is
// down, and the screen size it was measured on. The input layer or the program fills it.
struct PointerState {
    Vector2 position{0.0f};
    bool pressed = false;
    int screenWidth = 0;   // 0: the engine's Screen size
    int screenHeight = 0;
    int pointerId = 0;
};

// Keys a focused text field understands; text itself arrives as UTF-8.
enum class UiKey { Backspace, Enter, Escape };

} // namespace engine
