#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/progression/AnimalData.h"

namespace game {

// Owns the collection: decides at a run's end which animal the score hatches, records it, hands it
// to the hatch sequence, and shows the hatched animals as models on the menu's spawn points.
class AnimalManager : public engine::Component {
public:
    static inline engine::Ref<AnimalManager> Instance;
    static constexpr const char* AllAnimalsHatchedLoggedKey = "all_animals_hatched_logged";
    // The player picked an animal: from the collection's list, or by a tap on its model in the
    // menu scene. Static, so that the close-up may subscribe before this wakes.
    static inline engine::Event<const AnimalData&> OnAnimalPickedInList;
    static inline engine::Event<const AnimalData&> OnAnimalModelTapped;
    // An animal hatched and is recorded; the hatch sequence takes it up.
    static inline engine::Event<const AnimalData&> OnAnimalHatched;

    std::vector<AnimalData> animals;  // authored order: the save's and the cloud's numbering
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;  // places for hatched models; reordered in place by each shuffle
    engine::Ref<engine::GameObject> menuPlayerObject;         // what the placed models face

    void Awake() override;
    void Start() override;

    // The run's score is the value compared with the thresholds.
    void CheckAndHatchAnimal(float timeSurvived);
    void ResetHatchedAnimalsForNewRound();
    void CreateCopiesForGameScene();
    void RefreshFromSave();
    void ReorderAnimalMenuUIByThreshold();
    void ResetSpawnPoints();
    // The animal whose menu model is animalObject, or null.
    AnimalData* GetAnimalData(const engine::GameObject* animalObject);

    const std::vector<engine::Ref<engine::GameObject>>& AvailableSpawnPoints() const { return availableSpawnPoints; }

private:
    void ApplySavedHatchedStates();
    void HatchAnimal(AnimalData& animal);
    void ShuffleSpawnPoints();
    void AssignRandomSpawnPositions();

    std::vector<engine::Ref<engine::GameObject>> availableSpawnPoints;
    std::unordered_map<const engine::GameObject*, std::size_t> animalDataMap;  // model -> index in animals
    bool allAnimalsHatchedLogged = false;
    engine::Subscription cloudRestored;
};

}  // namespace game
