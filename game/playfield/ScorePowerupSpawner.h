#pragma once
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "game/playfield/Cell.h"
#include "game/playfield/GroundRect.h"
#include "game/base/MissingReferenceLog.h"

namespace game {

// Places a pooled yolk pick-up every scoreSpawnInterval seconds in a band just outside what the
// camera sees, and takes back the ones the camera has left behind. Areas run along the world axes.
class ScorePowerupSpawner : public engine::Component {
public:
    static inline engine::Ref<ScorePowerupSpawner> Instance;

    engine::Ref<engine::Camera> cameraRef;
    engine::Prefab scorePowerupPrefab;
    int scorePoolSize = 50;
    float scoreSpawnInterval = 10.0f;
    float spawnMargin = 25.0f;
    float despawnMargin = 35.0f;
    float visibleAreaOffset = 12.0f;
    float safeZoneRadius = 46.8f;

    std::vector<engine::Ref<engine::GameObject>> scorePool;
    std::vector<engine::Ref<engine::GameObject>> activePowerups;
    GroundRect cachedSpawnArea;
    GroundRect cachedDespawnArea;
    engine::Bounds prefabBoundsCache;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    std::span<const engine::Invokable> Invokables() const override;

    void StartSpawningWithDelay(float delay);
    void ResetPowerups();
    // A collected pick-up leaves the field; the collector deactivates it.
    void RemoveFromActive(engine::GameObject* powerup);

    // Steps reached by name.
    void StartSpawning();
    void UpdateCachedAreas();
    void SpawnPowerupWithGridCheck();
    void CheckDespawnPowerups();

    GroundRect GetCameraGroundBounds(float margin) const;
    engine::Vector3 GetGroundPositionFromViewportPoint(const engine::Vector3& viewportPoint) const;
    engine::Vector3 GetValidSpawnPosition(const GroundRect& spawnArea);
    bool IsInsideSafeZone(const engine::Vector3& pos) const;
    engine::Vector3 GetRandomPositionOutsideVisible(const GroundRect& spawnArea, const GroundRect& visibleArea);
    engine::Vector3 GetRandomPositionInRect(const GroundRect& rect);
    bool IsCandidateAreaFree(const engine::Prefab& prefab, const engine::Vector3& candidatePosition);
    std::vector<Cell> GetCandidateGridCells(const engine::Prefab& prefab, const engine::Vector3& candidatePosition);
    engine::GameObject* GetFromPool();
    engine::Bounds GetPrefabBounds(const engine::Prefab& prefab);

private:
    void BuildPool();
    bool HasReferences();
    MissingReferenceLog missingLog_;
};

}  // namespace game
