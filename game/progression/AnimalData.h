#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace game {

// One animal of the scene-authored collection.
struct AnimalData {
    std::string animalID;
    std::string animalName;
    engine::Prefab animalPrefab;
    float hatchThreshold = 0.0f;
    bool hatched = false;
    engine::Ref<engine::GameObject> referenceToMenuSceneObject;
};

}  // namespace game
