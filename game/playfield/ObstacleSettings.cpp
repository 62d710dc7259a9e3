/*
 * Records the object's local scale on waking, replacing the default originalScale.
 */
#include "game/playfield/ObstacleSettings.h"

namespace game {

void ObstacleSettings::Awake() { originalScale = transform()->localScale(); }

}  // namespace game
