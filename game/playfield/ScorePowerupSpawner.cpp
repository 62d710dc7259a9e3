/*
 * Keeps score pick-ups on the ground around the camera, drawing them from a pool of fixed size.
 * StartSpawning sets three repeating timers: one refreshes the cached spawn and despawn
 * rectangles, one tries to place a single pick-up, and one takes back those outside the despawn
 * rectangle. A placement picks a point, tests its cells on the shared GridManager, then activates
 * a pooled instance and claims the cells. scorePool holds the instances whether in use or not,
 * while activePowerups lists those on the field. Start has to run first, since it builds the pool
 * and measures the template box behind the cell tests.
 */
#include "game/playfield/ScorePowerupSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/math/Quat.h"
#include "game/base/CustomLogger.h"
#include "game/playfield/FieldGeometry.h"
#include "game/playfield/GridManager.h"
#include "game/playfield/SpawnPointPicker.h"

namespace game {

namespace {
constexpr int kPositionCandidates = 20;
}

void ScorePowerupSpawner::Awake() { engine::ClaimSingleton(Instance, this); }

// Invoke and InvokeRepeating take method names as strings, so a step started that way needs its
// entry here under the same name.
std::span<const engine::Invokable> ScorePowerupSpawner::Invokables() const {
    static const engine::Invokable list[] = {
        ENGINE_INVOKABLE(ScorePowerupSpawner, StartSpawning),
        ENGINE_INVOKABLE(ScorePowerupSpawner, UpdateCachedAreas),
        ENGINE_INVOKABLE(ScorePowerupSpawner, SpawnPowerupWithGridCheck),
        ENGINE_INVOKABLE(ScorePowerupSpawner, CheckDespawnPowerups),
    };
    return list;
}

// The game never runs without its camera, template and grid; a scene that lacks one gets one
// line and a spawner that places nothing.
bool ScorePowerupSpawner::HasReferences() {
    const char* missing = !cameraRef ? "camera" : !scorePowerupPrefab ? "pick-up template" : nullptr;
    if (!missing && !GridManager::Instance) missing = "grid";
    if (!missing) {
        missingLog_.Found();
        return true;
    }
    missingLog_.Missing("ScorePowerupSpawner", std::string("No ") + missing + " for " + name() + "; pick-ups are skipped.");
    return false;
}

void ScorePowerupSpawner::Start() {
    BuildPool();
    prefabBoundsCache = GetPrefabBounds(scorePowerupPrefab);
    // Fills the rectangles once now, so they hold real values before the first timed refresh.
    UpdateCachedAreas();
}

void ScorePowerupSpawner::BuildPool() {
    if (!scorePowerupPrefab) return;
    for (int i = 0; i < scorePoolSize; ++i) {
        engine::GameObject* instance = scene()->Instantiate(scorePowerupPrefab);
        if (!instance) break;
        instance->transform()->SetParent(transform(), true);
        // Inactive is what marks an instance as free for GetFromPool.
        instance->SetActive(false);
        scorePool.emplace_back(instance);
    }
}

void ScorePowerupSpawner::OnDisable() { CancelInvoke(); }

void ScorePowerupSpawner::StartSpawningWithDelay(float delay) { Invoke("StartSpawning", delay); }

void ScorePowerupSpawner::StartSpawning() {
    // Dropping the old timers first keeps a second call from stacking another set, which would
    // double the spawn rate.
    CancelInvoke("UpdateCachedAreas");
    CancelInvoke("SpawnPowerupWithGridCheck");
    CancelInvoke("CheckDespawnPowerups");
    // The first refresh at 0.4 s comes ahead of the first despawn check at 0.5 s.
    InvokeRepeating("UpdateCachedAreas", 0.4f, 0.4f);
    InvokeRepeating("SpawnPowerupWithGridCheck", scoreSpawnInterval, scoreSpawnInterval);
    InvokeRepeating("CheckDespawnPowerups", 0.5f, 0.5f);
}

void ScorePowerupSpawner::UpdateCachedAreas() {
    // Without a camera the previous rectangles stay in force.
    if (!cameraRef) return;
    cachedSpawnArea = GetCameraGroundBounds(spawnMargin);
    cachedDespawnArea = GetCameraGroundBounds(despawnMargin);
}

engine::Vector3 ScorePowerupSpawner::GetGroundPositionFromViewportPoint(const engine::Vector3& viewportPoint) const {
    return FieldGeometry::GroundPointFromViewport(cameraRef, viewportPoint);
}

GroundRect ScorePowerupSpawner::GetCameraGroundBounds(float margin) const {
    return FieldGeometry::WorldGroundRect(cameraRef, margin);
}

// Makes one attempt per tick: a taken spot or an exhausted pool simply skips it until the next
// interval. The HasReferences check also covers the direct use of GridManager::Instance at the
// end.
void ScorePowerupSpawner::SpawnPowerupWithGridCheck() {
    if (!HasReferences()) return;
    const engine::Vector3 candidate = GetValidSpawnPosition(cachedSpawnArea);
    if (!IsCandidateAreaFree(scorePowerupPrefab, candidate)) return;
    engine::GameObject* instance = GetFromPool();
    if (!instance) return;
    // The pick-up sits at height 0 whatever the candidate's y, so the claimed cells are worked out
    // again from this point. The yaw does not enter them.
    const engine::Vector3 place(candidate.x, 0.0f, candidate.z);
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    instance->transform()->SetPositionAndRotation(place, engine::Quat::Euler(0.0f, yaw, 0.0f));
    instance->SetActive(true);
    activePowerups.emplace_back(instance);
    GridManager::Instance->UpdateGridForObject(instance, GetCandidateGridCells(scorePowerupPrefab, place));
}

engine::Vector3 ScorePowerupSpawner::GetValidSpawnPosition(const GroundRect& spawnArea) {
    // The visible rectangle is measured afresh here, while the spawn rectangle may be up to one
    // refresh old. Whether the grid is free at the chosen point is tested afterwards by the
    // caller.
    return SpawnPointPicker::Pick(spawnArea, GetCameraGroundBounds(visibleAreaOffset), kPositionCandidates,
                                  [this](const engine::Vector3& candidate) { return IsInsideSafeZone(candidate); });
}

bool ScorePowerupSpawner::IsInsideSafeZone(const engine::Vector3& pos) const {
    return FieldGeometry::InsideSafeZone(cameraRef.get(), pos, safeZoneRadius);
}

engine::Vector3 ScorePowerupSpawner::GetRandomPositionOutsideVisible(const GroundRect& spawnArea,
                                                                     const GroundRect& visibleArea) {
    return FieldGeometry::RandomPointOutside(spawnArea, visibleArea);
}

engine::Vector3 ScorePowerupSpawner::GetRandomPositionInRect(const GroundRect& rect) {
    return FieldGeometry::RandomPointInRect(rect);
}

bool ScorePowerupSpawner::IsCandidateAreaFree(const engine::Prefab& prefab, const engine::Vector3& candidatePosition) {
    // Without a grid no spot counts as free.
    return GridManager::Instance && GridManager::Instance->IsAreaFree(GetCandidateGridCells(prefab, candidatePosition));
}

std::vector<Cell> ScorePowerupSpawner::GetCandidateGridCells(const engine::Prefab& /*prefab*/,
                                                             const engine::Vector3& candidatePosition) {
    GridManager* grid = GridManager::Instance;
    if (!grid) return {};
    // Always the pick-up template: its bounds are the ones measured at start.
    engine::GameObject* proto = scorePowerupPrefab.Prototype(*scene());
    const engine::Vector3 origin = proto ? proto->transform()->position() : engine::Vector3(0.0f);
    engine::Bounds box;
    // Moves the measured box from the template's own position to the candidate. With the template
    // at (5, 0, 0) and its box centred on (5, 1, 0), the offset is (0, 1, 0), so a candidate at
    // (20, 0, 30) gives a box centred on (20, 1, 30).
    box.center = candidatePosition + (prefabBoundsCache.center - origin);
    box.extents = prefabBoundsCache.extents;
    return grid->GetOccupiedGridCells(box);
}

// Returns the first inactive instance without reserving it: until the caller activates it, the
// next call finds the same one. The pool does not grow here, so scorePoolSize caps how many
// pick-ups are out at once.
engine::GameObject* ScorePowerupSpawner::GetFromPool() {
    for (const auto& ref : scorePool)
        if (engine::GameObject* o = ref.get(); o && !o->activeInHierarchy()) return o;
    return nullptr;
}

engine::Bounds ScorePowerupSpawner::GetPrefabBounds(const engine::Prefab& prefab) {
    return FieldGeometry::TemplateRendererBounds(prefab, *scene());
}

void ScorePowerupSpawner::CheckDespawnPowerups() {
    GridManager* grid = GridManager::Instance;
    // Walks backwards so that erasing is harmless to the indices still to come: removing entry 2
    // of 4 shifts entry 3 down, and that one has already been checked.
    for (int i = static_cast<int>(activePowerups.size()) - 1; i >= 0; --i) {
        engine::GameObject* p = activePowerups[static_cast<std::size_t>(i)];
        // The object behind this entry is gone, so only the list entry is dropped.
        if (!p) {
            activePowerups.erase(activePowerups.begin() + i);
            continue;
        }
        const engine::Vector3 pos = p->transform()->position();
        if (cachedDespawnArea.Contains(pos.x, pos.z)) continue;
        if (grid) grid->RemoveGridForObject(p);
        activePowerups.erase(activePowerups.begin() + i);
        // Switching it off also returns it to the pool.
        p->SetActive(false);
    }
}

// Releases the grid cells of the pick-ups in play, then destroys the whole pool and builds a new
// one. The timers and the measured template box are left as they are.
void ScorePowerupSpawner::ResetPowerups() {
    GridManager* grid = GridManager::Instance;
    for (int i = static_cast<int>(activePowerups.size()) - 1; i >= 0; --i) {
        engine::GameObject* p = activePowerups[static_cast<std::size_t>(i)];
        if (p) {
            p->SetActive(false);
            if (grid) grid->RemoveGridForObject(p);
        }
        activePowerups.erase(activePowerups.begin() + i);
    }
    for (const auto& ref : scorePool)
        if (engine::GameObject* o = ref.get()) engine::Destroy(o);
    // BuildPool only appends, so the old entries have to go first.
    scorePool.clear();
    BuildPool();
}

// Stops tracking a pick-up and frees its cells, but leaves it active; its pool slot opens only
// once it is switched off. A second call for the same object finds no entry and changes nothing.
void ScorePowerupSpawner::RemoveFromActive(engine::GameObject* powerup) {
    if (!powerup) return;
    auto it = std::find_if(activePowerups.begin(), activePowerups.end(),
                           [&](const engine::Ref<engine::GameObject>& r) { return r.get() == powerup; });
    if (it == activePowerups.end()) return;
    activePowerups.erase(it);
    if (GridManager* grid = GridManager::Instance) grid->RemoveGridForObject(powerup);
}

}  // namespace game
