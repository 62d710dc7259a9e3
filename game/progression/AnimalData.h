#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace game {

// One animal of the scene-authored collection.
struct AnimalData {
    std::string animalID;    // matches save records; lower-cased into the hatch event
    std::string animalName;  // display name; second key for save records
    engine::Prefab animalPrefab;  // the model the hatch creates; without it the animal cannot hatch
    float hatchThreshold = 0.0f;  // yolk a run must reach
    bool hatched = false;
    // The model in the menu scene (a skinned mesh renderer on it or below it, optionally an
    // animator and a DuplicateAndOffset).
    engine::Ref<engine::GameObject> referenceToMenuSceneObject;
    engine::Ref<engine::GameObject> animalEgg;      // stands for the animal while unhatched
    engine::Ref<engine::GameObject> animalEggMenu;  // its egg in the menu scene
    engine::Ref<engine::GameObject> assignedSpawnPoint;  // set at run time only
    // The animal's entry in the collection list (its AnimalMenuUI component).
    engine::Ref<engine::Component> animalMenuUIComponent;
    engine::Ref<engine::GameObject> zoomedInAnimalObject;
    engine::Ref<engine::Button> animalMenuButton;
};

}  // namespace game
