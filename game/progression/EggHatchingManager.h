/*
 * Holds the hatch decision between a run and its crash. SetAnimalData and SetShouldHatch arm it,
 * HandleEggCollision acts on it and clears it after a hatch, and GetEggHatched reports the outcome
 * until SetEggHatched changes it.
 */
#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "game/progression/AnimalData.h"

namespace game {

// Stages the crash: a splat, or the animal that the run hatched, and the follow camera's death view.
class EggHatchingManager : public engine::Component {
public:
    static inline engine::Ref<EggHatchingManager> Instance;

    engine::Prefab eggScatterPrefab;
    engine::Prefab eggSplatPrefab;

    void Awake() override;

    void SetAnimalData(const AnimalData& animalData) { animalDataOfAnimalToHatch = animalData; }
    void SetShouldHatch(bool hatch) { hatchEgg = hatch; }
    bool GetEggHatched() const { return eggHatched; }
    void SetEggHatched(bool hatched) { eggHatched = hatched; }

    void HandleEggCollision(const engine::Vector3& collisionPosition, const engine::Vector3& parentScale,
                            const engine::Quaternion& playerRotation);
    void DestroyCreatedObjects();

    engine::GameObject* eggSplatObject() const { return eggSplat.get(); }
    engine::GameObject* hatchedAnimalObject() const { return hatchedAnimal.get(); }

private:
    // These point at the latest staging only: a second HandleEggCollision overwrites them, so
    // DestroyCreatedObjects has to run first to remove the earlier objects.
    engine::Ref<engine::GameObject> eggSplat;
    engine::Ref<engine::GameObject> eggScatter;
    engine::Ref<engine::GameObject> hatchedAnimal;
    bool hatchEgg = false;
    bool eggHatched = false;
    // A copy, emptied by the crash that uses it.
    std::optional<AnimalData> animalDataOfAnimalToHatch;
};

}  // namespace game
