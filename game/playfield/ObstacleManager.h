#pragma once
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

// Keeps the ground around the gameplay camera filled with pooled obstacles: a spawn area and a
// despawn area grown from the camera's footprint, measured in a frame that turns with the
// camera's heading; a target density over the spawn ring; refills in small batches per frame.
class ObstacleManager : public engine::Component {
public:
    static inline engine::Ref<ObstacleManager> Instance;

    engine::Ref<engine::Camera> cameraRef;
    std::vector<engine::Prefab> obstaclePrefabs;
    float spawnMargin = 40.0f;
    float despawnMargin = 70.0f;
    float obstacleDensity = 0.011f;
    float safeZoneRadius = 25.9f;
    float visibleAreaOffset = 2.0f;
    float forwardOffset = 0.0f;
    float despawnForwardOffset = 0.0f;

    std::vector<engine::Ref<engine::GameObject>> activeObstacles;
    GroundRect cachedSpawnAreaLocal;
    GroundRect cachedDespawnAreaLocal;
    GroundRect cachedVisibleAreaLocal;
    engine::Matrix4 worldToLocalMatrix{1.0f};
    InstancePool prefabPools;
    std::unordered_map<std::string, engine::Bounds> prefabBoundsCache;
    bool spawnCooldownActive = false;
    bool isSpawningGradually = false;
    // Set while the initial fill runs: no refill starts beside it, so the two never draw on the
    // pools at once.
    bool isSpawningInitially = false;

    void Awake() override;
    void Start() override;
    std::span<const engine::Invokable> Invokables() const override;

    void StartSpawning();
    void ResetObstacles();

    // Steps reached by name.
    void StartAfterDelay();
    void HandleDespawning();
    void HandleSpawning();
    void UpdateCachedAreas();

    // Areas.
    engine::Vector3 GetGroundPositionFromViewportPoint(const engine::Vector3& viewportPoint) const;
    GroundRect GetCameraGroundOrientedRect(float margin, float forwardOffsetOverride, engine::Matrix4& w2l,
                                           bool applyForwardOffset) const;
    bool IsPointInsideOrientedRect(const engine::Vector3& worldPos, const GroundRect& localRect) const;
    engine::Vector3 WorldFromLocal(const engine::Vector3& localPos) const;
    // ceil(density x (spawn area - visible area)) from the cached areas.
    int TargetCount() const;

    // Pools and filling.
    void PrewarmPools();
    engine::Routine SpawnInitialObstaclesGradually(int targetCount);
    engine::Routine SpawnObstaclesGradually(int count);
    engine::Routine TemporarySpawnCooldown();

    // Placement of one obstacle.
    bool TrySpawnObstacle();
    engine::Vector3 GetValidSpawnPosition(const GroundRect& spawnLocal, const GroundRect& visibleLocal);
    engine::Vector3 GetRandomPositionOutsideVisibleLocal(const GroundRect& spawnLocal, const GroundRect& visibleLocal);
    engine::Vector3 GetRandomPositionInRectLocal(const GroundRect& rect);
    bool IsInsideSafeZone(const engine::Vector3& pos) const;
    // Draws a template, then places it when the cells it would take are free. True when something
    // was placed.
    bool SpawnObstacleAtPositionWithGridCheck(const engine::Vector3& position);
    // Places this template (an index into obstaclePrefabs) when the cells it would take are free.
    bool SpawnObstacleAtPositionWithGridCheck(const engine::Vector3& position, int prefabIndex);
    bool IsCandidateAreaFree(const engine::Prefab& prefab, const engine::Vector3& candidatePosition);
    std::vector<Cell> GetCandidateGridCells(const engine::Prefab& prefab, const engine::Vector3& candidatePosition);
    engine::Bounds GetPrefabBounds(const engine::Prefab& prefab);
    // The pool key of an instance: its template's name, or its own name without one.
    std::string GetOriginalPrefab(engine::GameObject& instance) const;

    // Every instance the pools were built with (active or pooled), for checks and resets.
    int InstanceCount() const { return static_cast<int>(madeInstances_.size()); }

private:
    enum class Placement { Placed, Taken, PoolEmpty };
    bool HasCamera() const;
    // Poses the pool's next instance of this template at position (the large-object push, scale,
    // rotation) and places it only when the cells it then takes are free: the pushed bounds, or the
    // blocks around its legs. A refused instance stays first in its pool, inactive.
    Placement PlaceTemplate(const engine::Vector3& position, int prefabIndex);
    std::vector<Cell> CellsOfPlacedInstance(engine::GameObject& instance, const engine::Prefab& prefab);
    // Templates that can be drawn: set and carrying ObstacleSettings.
    const std::vector<int>& DrawableTemplates();
    void RebuildDrawableTemplates();
    int DrawTemplate();

    std::vector<engine::Ref<engine::GameObject>> madeInstances_;
    engine::RoutineHandle initialFill_;
    std::vector<int> drawable_;
    bool drawableBuilt_ = false;
    mutable MissingReferenceLog missingCameraLog_;
};

}  // namespace game
