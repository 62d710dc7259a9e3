#pragma once
#include <functional>

#include "engine/core/Scene.h"

namespace game {

// The yolk pick-up: a fried-egg look (white and yolk) with a trigger sphere on the pick-up layer.
class PickupTemplates {
public:
    // Adds the scoring component to a built pick-up. The scoring trigger belongs to the run
    // loop; until it is handed in here, a pick-up carries only its trigger collider.
    using ScoreHook = std::function<void(engine::GameObject& pickup)>;

    static engine::Prefab Yolk(ScoreHook addTriggerScore = {});
};

}  // namespace game
