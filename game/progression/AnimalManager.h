#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/progression/AnimalData.h"

namespace game {

// Owns the collection and decides at a run's end which animal the score hatches.
class AnimalManager : public engine::Component {
public:
    static inline engine::Ref<AnimalManager> Instance;

    std::vector<AnimalData> animals;

    void Awake() override;

    // The run's score is the value compared with the thresholds.
    void CheckAndHatchAnimal(float timeSurvived);
    void ResetHatchedAnimalsForNewRound();
    void CreateCopiesForGameScene();

private:
    void HatchAnimal(AnimalData& animal);
    void ApplySavedHatchedStates();
};

}  // namespace game
