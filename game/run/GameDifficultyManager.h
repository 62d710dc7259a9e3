#pragma once
#include "engine/core/Component.h"
#include "game/presentation/TempoSource.h"

namespace game {

// Two difficulty factors (plane speed, obstacle density) that creep towards caps growing with a
// level that rises at a fixed interval of run time.
class GameDifficultyManager : public engine::Component, public TempoSource {
public:
    static inline engine::Ref<GameDifficultyManager> Instance;

    int currentLevel = 1;
    float planeSpeedMaxIncrement = 0.5f;
    float obstacleDensityMaxIncrement = 0.1f;
    float levelIncreaseInterval = 120.0f;
    bool staticPlaneSpeed = true;
    float planeSpeedMultiplier = 1.0f;
    float PlaneSpeedMultiplier() const override { return planeSpeedMultiplier; }
    float planeSpeedIncreaseRate = 0.1f;
    float planeSpeedLifetimeMaxMultiplier = 2.0f;
    float planeSpeedMaxMultiplier = 1.0f;
    bool staticObstacleDensity = true;
    float obstacleDensityMultiplier = 1.0f;
    float obstacleDensityIncreaseRate = 0.05f;
    float obstacleDensityLifetimeMaxMultiplier = 2.0f;
    float obstacleDensityMaxMultiplier = 1.0f;
    float updateInterval = 0.1f;
    float planeSpeedTimer = 0.0f;
    float obstacleDensityTimer = 0.0f;
    float levelTimer = 0.0f;
    bool difficultyUpdateActive = false;

    void Awake() override;
    void Update() override;

    void StartDifficultyUpdate();
    void ResetDifficulty();
    void IncreaseLevel();
    float GetPlaneSpeedMultiplier() const { return planeSpeedMultiplier; }
    float GetObstacleDensityMultiplier() const { return obstacleDensityMultiplier; }
    int GetCurrentLevel() const { return currentLevel; }

private:
    void RecomputeCaps();
    // One factor's step: the timer runs only below the cap and restarts from 0 at each step.
    void StepFactor(float dt, float& factor, float& timer, float rate, float cap);
};

}  // namespace game
