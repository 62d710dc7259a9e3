/*
 * Raises two factors in small timed steps towards caps that depend on the level.
 * StartDifficultyUpdate opens the gate that Update checks, and ResetDifficulty closes it and
 * returns to level 1.
 */
#include "game/run/GameDifficultyManager.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"

namespace game {

void GameDifficultyManager::Awake() {
    // Only the instance that wins the claim becomes the tempo source.
    if (engine::ClaimSingleton(Instance, this)) TempoSource::Instance = this;
}

void GameDifficultyManager::RecomputeCaps() {
    const float level = static_cast<float>(currentLevel);
    // With the default values the plane speed cap is 1.5 at level 1 and 2.0 at level 2, where the
    // lifetime maximum holds it.
    planeSpeedMaxMultiplier = std::min(1.0f + planeSpeedMaxIncrement * level, planeSpeedLifetimeMaxMultiplier);
    obstacleDensityMaxMultiplier =
        std::min(1.0f + obstacleDensityMaxIncrement * level, obstacleDensityLifetimeMaxMultiplier);
}

void GameDifficultyManager::StartDifficultyUpdate() {
    difficultyUpdateActive = true;
    // Both caps start at 1.0, equal to the factors, so without this StepFactor would return at
    // once.
    RecomputeCaps();
    if (staticPlaneSpeed) planeSpeedMultiplier = 1.0f;
    if (staticObstacleDensity) obstacleDensityMultiplier = 1.0f;
}

void GameDifficultyManager::StepFactor(float dt, float& factor, float& timer, float rate, float cap) {
    if (factor >= cap) return;
    timer += dt;
    if (timer >= updateInterval) {
        timer = 0.0f;
        // A rate of 0.1 and an interval of 0.1 s add 0.01 a step.
        factor = std::min(factor + updateInterval * rate, cap);
    }
}

void GameDifficultyManager::Update() {
    if (!difficultyUpdateActive || engine::Time::timeScale() == 0.0f) return;
    const float dt = engine::Time::deltaTime();
    if (!staticPlaneSpeed)
        StepFactor(dt, planeSpeedMultiplier, planeSpeedTimer, planeSpeedIncreaseRate, planeSpeedMaxMultiplier);
    if (!staticObstacleDensity)
        StepFactor(dt, obstacleDensityMultiplier, obstacleDensityTimer, obstacleDensityIncreaseRate,
                   obstacleDensityMaxMultiplier);
    if (levelIncreaseInterval > 0.0f) {
        levelTimer += dt;
        if (levelTimer >= levelIncreaseInterval) {
            levelTimer = 0.0f;
            IncreaseLevel();
        }
    }
}

void GameDifficultyManager::IncreaseLevel() {
    ++currentLevel;
    RecomputeCaps();
}

void GameDifficultyManager::ResetDifficulty() {
    currentLevel = 1;
    difficultyUpdateActive = false;
    planeSpeedTimer = obstacleDensityTimer = levelTimer = 0.0f;
    planeSpeedMultiplier = obstacleDensityMultiplier = 1.0f;
    RecomputeCaps();
}

}  // namespace game
