#pragma once
#include "engine/core/Scene.h"
#include "game/playfield/ObjectStateManager.h"

namespace game {

// The farmyard pieces around the main menu that step aside when a run starts: a welcome sign, a
// windmill and a nest shrink away, the weathervane rooster is switched off. Their controllers sit
// on the ObjectStateManager's object.
class MenuObjects {
public:
    // anchor: the ground point the menu view looks at.
    static ObjectStateManager* Build(engine::Scene& scene, engine::Transform* parent, const engine::Vector3& anchor);
};

}  // namespace game
