/*
 * Names the three states that the music can switch between.
 */
#pragma once

namespace game {

enum class MusicState { Menu = 0, Gameplay = 1, GameOver = 2 };

}  // namespace game
