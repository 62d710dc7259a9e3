#pragma once
#include "engine/core/Scene.h"

namespace game {

// Builds the game's one scene: every object, component, field value and wiring.
void BuildGameScene(engine::Scene& scene);

}  // namespace game
