/*
 * Keeps the ground around the camera stocked with obstacles by comparing a target count with what
 * stands there. Start measures three rectangles, fills the pools, places a first batch and then
 * leaves the work to three repeating calls: one refreshes the rectangles, one fills the shortage
 * and one takes distant obstacles away. A placement draws a template, asks the shared grid whether
 * its cells are free, takes an instance from the pool and marks the cells. Despawning undoes this
 * in the grid and the list, then hands the instance back to the pool.
 */
#include "game/unused/NewObstacleManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "game/base/CustomLogger.h"
#include "game/playfield/FieldGeometry.h"
#include "game/playfield/GridManager.h"
#include "game/playfield/SpawnPointPicker.h"

namespace game {

namespace {
constexpr const char* kCaller = "NewObstacleManager";
// Made in advance for each template; TakeInstance instantiates more once a pool is empty.
constexpr int kPrewarmPerTemplate = 5;
constexpr int kSpawnAttempts = 20;
constexpr int kPositionCandidates = 100;
}  // namespace

void NewObstacleManager::Awake() { engine::ClaimSingleton(Instance, this); }

std::span<const engine::Invokable> NewObstacleManager::Invokables() const {
    // Static because the returned span only points at the entries; a local array would be gone by
    // the time the caller reads it. StartSpawning refers to these steps by the same names.
    static const engine::Invokable list[] = {
        ENGINE_INVOKABLE(NewObstacleManager, UpdateCachedAreas),
        ENGINE_INVOKABLE(NewObstacleManager, HandleSpawning),
        ENGINE_INVOKABLE(NewObstacleManager, HandleDespawning),
    };
    return list;
}

// A scene without its camera, templates or grid gets one line and a field that stays empty.
bool NewObstacleManager::HasReferences() {
    // Just the first absentee is named, in the order camera, templates, grid: with both camera and
    // grid absent the line says camera.
    const char* missing = !cameraRef ? "camera" : obstaclePrefabs.empty() ? "obstacle templates" : nullptr;
    if (!missing && !GridManager::Instance) missing = "grid";
    if (!missing) {
        missingLog_.Found();
        return true;
    }
    missingLog_.Missing(kCaller, std::string("No ") + missing + " for " + name() + "; nothing is placed.");
    return false;
}

// The order matters: TargetCount needs the measured areas, and placing draws on the pools and
// boxes that PrewarmPools prepares. Each initial obstacle gets one try, and HandleSpawning later
// makes up for the misfits. The repeating calls start even when a reference is absent, since
// HandleSpawning checks again each time.
void NewObstacleManager::Start() {
    UpdateCachedAreas();
    PrewarmPools();
    if (HasReferences()) {
        const int initial = TargetCount();
        for (int i = 0; i < initial; ++i)
            SpawnObstacleAtPositionWithGridCheck(GetValidSpawnPosition(cachedSpawnArea, cachedVisibleArea));
    }
    StartSpawning();
}

void NewObstacleManager::StartSpawning() {
    InvokeRepeating("HandleDespawning", 1.0f, 1.0f);
    InvokeRepeating("HandleSpawning", 0.5f, 0.5f);
    InvokeRepeating("UpdateCachedAreas", 0.5f, 0.5f);
}

// All three are measured together, so that TargetCount subtracts areas taken from the same camera
// pose. Between refreshes the spawn and despawn steps work with the stored values.
void NewObstacleManager::UpdateCachedAreas() {
    cachedSpawnArea = GetCameraGroundBounds(spawnMargin);
    cachedDespawnArea = GetCameraGroundBounds(despawnMargin);
    cachedVisibleArea = GetCameraGroundBounds(0.0f);
}

void NewObstacleManager::PrewarmPools() {
    for (const engine::Prefab& prefab : obstaclePrefabs) {
        // An empty slot in the list is skipped here, and a placement that draws it gives up.
        if (!prefab) continue;
        prefabPools.Prewarm(*scene(), prefab, kPrewarmPerTemplate, transform(), [&](engine::GameObject& instance) {
            templateOf_[instance.GetInstanceID()] = prefab.name();
        });
        // Pools and boxes are keyed by name, so two templates with the same name would share a
        // pool and the first one's box.
        if (!prefabBoundsCache.count(prefab.name())) prefabBoundsCache[prefab.name()] = GetPrefabBounds(prefab);
    }
}

// With the default density, a spawn area of 12000 and a visible area of 1950 leave a ring of
// 10050; 0.011 x 10050 = 110.55, which rounds up to 111.
int NewObstacleManager::TargetCount() const {
    const float ring = cachedSpawnArea.Area() - cachedVisibleArea.Area();
    return static_cast<int>(std::ceil(obstacleDensity * ring));
}

void NewObstacleManager::HandleSpawning() {
    if (!HasReferences()) return;
    const int target = TargetCount();
    // Counts what lies inside the spawn area, visible part included. Obstacles between the spawn
    // and despawn borders stay active but don't count, so the list can grow longer than the
    // target.
    int count = 0;
    for (const auto& ref : activeObstacles)
        if (engine::GameObject* o = ref.get()) {
            const engine::Vector3 p = o->transform()->position();
            count += cachedSpawnArea.Contains(p.x, p.z);
        }
    // The whole deficit in this one call, placed or not.
    for (; count < target; ++count) SpawnObstacleWithRetries(cachedSpawnArea, cachedVisibleArea);
}

void NewObstacleManager::SpawnObstacleWithRetries(const GroundRect& spawnArea, const GroundRect& visibleArea) {
    // Each try takes a new position and a new template. When all twenty fail, the shortage remains
    // for a later HandleSpawning call.
    for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
        const engine::Vector3 position = GetValidSpawnPosition(spawnArea, visibleArea);
        if (IsCandidateAreaFree(DrawTemplate(), position)) {
            // The placement draws and tests its own template: a misfit places nothing, silently.
            SpawnObstacleAtPositionWithGridCheck(position);
            return;
        }
    }
    CustomLogger::Log(kCaller, "Could not find a non-overlapping spawn position for obstacle after multiple attempts.");
}

// Needs a non-empty template list, which HasReferences checks; the result refers into that list
// and must not outlive a change to it.
const engine::Prefab& NewObstacleManager::DrawTemplate() {
    return obstaclePrefabs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(obstaclePrefabs.size())))];
}

engine::GameObject* NewObstacleManager::TakeInstance(const engine::Prefab& prefab) {
    if (engine::GameObject* pooled = prefabPools.Take(prefab.name())) {
        pooled->SetActive(true);
        return pooled;
    }
    engine::GameObject* instance = scene()->Instantiate(prefab);
    // Without this entry HandleDespawning could not tell which pool the instance belongs to.
    // Pooled instances already have theirs.
    if (instance) templateOf_[instance->GetInstanceID()] = prefab.name();
    return instance;
}

bool NewObstacleManager::SpawnObstacleAtPositionWithGridCheck(const engine::Vector3& position) {
    if (!HasReferences()) return false;
    const engine::Prefab& prefab = DrawTemplate();
    if (!prefab || !IsCandidateAreaFree(prefab, position)) return false;
    engine::GameObject* instance = TakeInstance(prefab);
    if (!instance) return false;
    // Only the position changes: a reused instance keeps its last rotation and scale.
    const engine::Vector3 place(position.x, 0.0f, position.z);
    instance->transform()->SetPosition(place);
    instance->transform()->SetParent(transform(), true);
    // The list and the grid must change together: the list is what gets counted and despawned, the
    // marked cells are what keep later obstacles off this one.
    activeObstacles.emplace_back(instance);
    GridManager::Instance->UpdateGridForObject(instance, GetCandidateGridCells(prefab, place));
    return true;
}

// Without a grid no area counts as free, so nothing is placed.
bool NewObstacleManager::IsCandidateAreaFree(const engine::Prefab& prefab, const engine::Vector3& candidatePosition) {
    return GridManager::Instance && GridManager::Instance->IsAreaFree(GetCandidateGridCells(prefab, candidatePosition));
}

std::vector<Cell> NewObstacleManager::GetCandidateGridCells(const engine::Prefab& prefab,
                                                            const engine::Vector3& candidatePosition) {
    GridManager* grid = GridManager::Instance;
    if (!grid) return {};
    auto cached = prefabBoundsCache.find(prefab.name());
    // A template that was not prewarmed is measured on each call, and the result is not stored.
    const engine::Bounds b = cached != prefabBoundsCache.end() ? cached->second : GetPrefabBounds(prefab);
    engine::GameObject* proto = prefab ? prefab.Prototype(*scene()) : nullptr;
    const engine::Vector3 origin = proto ? proto->transform()->position() : engine::Vector3(0.0f);
    engine::Bounds box;
    // Moves the measured box by the candidate's distance from the prototype, keeping any offset
    // between pivot and box. With the prototype at (1, 0, 0), a box centre at (2, 1, 0) and a
    // candidate at (50, 0, 30), the centre becomes (51, 1, 30).
    box.center = candidatePosition + (b.center - origin);
    box.extents = b.extents;
    return grid->GetOccupiedGridCells(box);
}

engine::Bounds NewObstacleManager::GetPrefabBounds(const engine::Prefab& prefab) {
    return FieldGeometry::TemplateRendererBounds(prefab, *scene());
}

engine::Vector3 NewObstacleManager::GetGroundPositionFromViewportPoint(const engine::Vector3& viewportPoint) const {
    return FieldGeometry::GroundPointFromViewport(cameraRef, viewportPoint);
}

GroundRect NewObstacleManager::GetCameraGroundBounds(float margin) const {
    return FieldGeometry::WorldGroundRect(cameraRef, margin);
}

// Settles only where to try, from the areas and the safe zone; whether the cells are free is left
// to the callers.
engine::Vector3 NewObstacleManager::GetValidSpawnPosition(const GroundRect& spawnArea, const GroundRect& /*visibleArea*/) {
    return SpawnPointPicker::Pick(spawnArea, GetCameraGroundBounds(visibleAreaOffset), kPositionCandidates,
                                  [this](const engine::Vector3& candidate) { return IsInsideSafeZone(candidate); });
}

bool NewObstacleManager::IsInsideSafeZone(const engine::Vector3& pos) const {
    return FieldGeometry::InsideSafeZone(cameraRef.get(), pos, safeZoneRadius);
}

engine::Vector3 NewObstacleManager::GetRandomPositionOutsideVisible(const GroundRect& spawnArea,
                                                                    const GroundRect& visibleArea) {
    return FieldGeometry::RandomPointOutside(spawnArea, visibleArea);
}

engine::Vector3 NewObstacleManager::GetRandomPositionInRect(const GroundRect& rect) {
    return FieldGeometry::RandomPointInRect(rect);
}

void NewObstacleManager::HandleDespawning() {
    GridManager* grid = GridManager::Instance;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (int i = static_cast<int>(activeObstacles.size()) - 1; i >= 0; --i) {
        engine::GameObject* o = activeObstacles[static_cast<std::size_t>(i)].get();
        if (!o) {
            activeObstacles.erase(activeObstacles.begin() + i);
            continue;
        }
        const engine::Vector3 p = o->transform()->position();
        if (cachedDespawnArea.Contains(p.x, p.z)) continue;
        // The cells are freed before the instance is pooled; otherwise they would stay blocked at
        // a place where nothing stands.
        if (grid) grid->RemoveGridForObject(o);
        activeObstacles.erase(activeObstacles.begin() + i);
        o->SetActive(false);
        auto made = templateOf_.find(o->GetInstanceID());
        if (made != templateOf_.end()) prefabPools.Return(made->second, o);
    }
}

}  // namespace game
