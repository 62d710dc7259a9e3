#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "game/playfield/Cell.h"
#include "game/playfield/GroundRect.h"
#include "game/playfield/InstancePool.h"
#include "game/base/MissingReferenceLog.h"

namespace game {

// A simpler obstacle field that a scene starts by itself: areas along the world axes around the
// camera's footprint, the whole deficit placed at once, pools that grow when empty. It takes no
// part in a run (no start with a run, no reset at play-again).
class NewObstacleManager : public engine::Component {
public:
    static inline engine::Ref<NewObstacleManager> Instance;

    engine::Ref<engine::Camera> cameraRef;
    std::vector<engine::Prefab> obstaclePrefabs;
    float spawnMargin = 40.0f;
    float despawnMargin = 70.0f;
    float obstacleDensity = 0.011f;
    float safeZoneRadius = 25.9f;
    float visibleAreaOffset = 2.0f;

    // Inactive instances per template (templates are known by their names).
    InstancePool prefabPools;
    std::vector<engine::Ref<engine::GameObject>> activeObstacles;
    GroundRect cachedSpawnArea;
    GroundRect cachedDespawnArea;
    GroundRect cachedVisibleArea;
    std::unordered_map<std::string, engine::Bounds> prefabBoundsCache;

    void Awake() override;
    void Start() override;
    std::span<const engine::Invokable> Invokables() const override;

    void StartSpawning();

    // Steps reached by name.
    void UpdateCachedAreas();
    void HandleSpawning();
    void HandleDespawning();

    void PrewarmPools();
    // ceil(density x (spawn area - visible area)) from the cached areas.
    int TargetCount() const;
    void SpawnObstacleWithRetries(const GroundRect& spawnArea, const GroundRect& visibleArea);
    // Draws a template and places it when its cells are free; true when something was placed.
    bool SpawnObstacleAtPositionWithGridCheck(const engine::Vector3& position);
    bool IsCandidateAreaFree(const engine::Prefab& prefab, const engine::Vector3& candidatePosition);
    std::vector<Cell> GetCandidateGridCells(const engine::Prefab& prefab, const engine::Vector3& candidatePosition);
    engine::Bounds GetPrefabBounds(const engine::Prefab& prefab);
    GroundRect GetCameraGroundBounds(float margin) const;
    engine::Vector3 GetGroundPositionFromViewportPoint(const engine::Vector3& viewportPoint) const;
    // visibleArea is not read: the inner area is the footprint at the moment of the call.
    engine::Vector3 GetValidSpawnPosition(const GroundRect& spawnArea, const GroundRect& visibleArea);
    bool IsInsideSafeZone(const engine::Vector3& pos) const;
    engine::Vector3 GetRandomPositionOutsideVisible(const GroundRect& spawnArea, const GroundRect& visibleArea);
    engine::Vector3 GetRandomPositionInRect(const GroundRect& rect);

    // Every instance made so far, in the field or pooled.
    int InstanceCount() const { return static_cast<int>(templateOf_.size()); }

private:
    bool HasReferences();
    const engine::Prefab& DrawTemplate();
    engine::GameObject* TakeInstance(const engine::Prefab& prefab);

    // Which template each instance was made from, by instance id.
    std::unordered_map<std::uint64_t, std::string> templateOf_;
    MissingReferenceLog missingLog_;
};

}  // namespace game
