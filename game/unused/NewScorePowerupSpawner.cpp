#include "game/unused/NewScorePowerupSpawner.h"

#include "engine/core/Singleton.h"
#include "game/playfield/GridManager.h"

namespace game {

NewScorePowerupSpawner::NewScorePowerupSpawner() {
    scorePoolSize = 80;
    scoreSpawnInterval = 0.05f;
    spawnMargin = 40.0f;
    despawnMargin = 70.0f;
    visibleAreaOffset = 2.0f;
    safeZoneRadius = 25.9f;
}

void NewScorePowerupSpawner::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

std::span<const engine::Invokable> NewScorePowerupSpawner::Invokables() const {
    static const engine::Invokable list[] = {
        ENGINE_INVOKABLE(NewScorePowerupSpawner, SpawnPowerupWithGridCheck),
        ENGINE_INVOKABLE(NewScorePowerupSpawner, CheckDespawnPowerups),
    };
    return list;
}

void NewScorePowerupSpawner::Start() {
    // The pool, the template's bounds and the areas, as the run's spawner builds them; measured
    // once, the spawn and despawn areas stay those of the camera's pose now.
    ScorePowerupSpawner::Start();
    InvokeRepeating("SpawnPowerupWithGridCheck", scoreSpawnInterval, scoreSpawnInterval);
    InvokeRepeating("CheckDespawnPowerups", 0.5f, 0.5f);
}

void NewScorePowerupSpawner::SpawnPowerupWithGridCheck() {
    ForgetCollected();
    ScorePowerupSpawner::SpawnPowerupWithGridCheck();
}

// A collected pick-up is switched off by its own component, which tells only the run's spawner.
// Still listed here it would be placed again while listed and keep its old cells, so an inactive
// listed pick-up leaves the list and the grid before the next placement.
void NewScorePowerupSpawner::ForgetCollected() {
    GridManager* grid = GridManager::Instance;
    for (int i = static_cast<int>(activePowerups.size()) - 1; i >= 0; --i) {
        engine::GameObject* p = activePowerups[static_cast<std::size_t>(i)].get();
        if (p && p->activeSelf()) continue;
        if (p && grid) grid->RemoveGridForObject(p);
        activePowerups.erase(activePowerups.begin() + i);
    }
}

}  // namespace game
