#pragma once
#include <span>

#include "game/playfield/ScorePowerupSpawner.h"

namespace game {

// The yolk spawner's simpler sibling that a scene starts by itself: the same fields, placement and
// despawning, but it places every 0.05 s from the start, keeps the areas of the camera's pose at
// start and is never reset. It is not the run's spawner: ScorePowerupSpawner::Instance stays free.
class NewScorePowerupSpawner : public ScorePowerupSpawner {
public:
    static inline engine::Ref<NewScorePowerupSpawner> Instance;

    NewScorePowerupSpawner();

    void Awake() override;
    void Start() override;
    // Nothing stops this spawner but its destruction.
    void OnDisable() override {}
    std::span<const engine::Invokable> Invokables() const override;

    // Steps reached by name.
    void SpawnPowerupWithGridCheck();
    void CheckDespawnPowerups() { ScorePowerupSpawner::CheckDespawnPowerups(); }

private:
    void ForgetCollected();
};

}  // namespace game
