#pragma once
#include <string_view>

namespace engine {

// Keyboard keys by their control names ("escape", "space", "a", "1", "leftArrow", ...).
enum class Key {
    None = 0,
    Escape, Space, Enter, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// "escape" -> Key::Escape; case does not matter. Key::None when unknown.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine
