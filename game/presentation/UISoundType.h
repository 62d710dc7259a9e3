#pragma once

namespace game {

// The interface sounds, by what they mark.
enum class UISoundType { ButtonClick = 0, Back = 1, PopupOpen = 2, PopupClose = 3, ButtonExtra = 4 };

}  // namespace game
