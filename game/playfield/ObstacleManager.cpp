/*
 * Keeps a moving camera surrounded by pooled obstacles placed outside its view. Repeating calls
 * refresh three rectangles in the camera's ground frame, return obstacles that left the despawn
 * area to their pools, and start a refill when too few remain in the spawn area. Each placement
 * draws a position and a template, tests the grid, poses a waiting instance, tests its final cells
 * and only then takes it from the pool. The areas must be refreshed before targets are computed,
 * and pools filled before a fill draws on them.
 */
#include "game/playfield/ObstacleManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/math/Quat.h"
#include "game/base/CustomLogger.h"
#include "game/playfield/FieldGeometry.h"
#include "game/playfield/GridManager.h"
#include "game/playfield/SpawnPointPicker.h"
#include "game/playfield/ObstacleSettings.h"
#include "game/playfield/TableLegOccupancy.h"

namespace game {

namespace {

constexpr const char* kCaller = "ObstacleManager";
constexpr int kSpawnAttempts = 15;
constexpr int kPositionCandidates = 100;
constexpr float kLargeObjectPush = 30.0f;

// The frame at the camera's position, turned by its heading alone.
engine::Matrix4 FrameOf(const engine::Transform& camera) {
    // With pitch and roll left out, local x and z stay parallel to the ground, so a rectangle in
    // this frame is also a rectangle on the ground.
    const float yaw = camera.eulerAngles().y;
    return glm::translate(engine::Matrix4(1.0f), camera.position()) *
           glm::mat4_cast(engine::Quat::Euler(0.0f, yaw, 0.0f));
}

engine::Vector3 Apply(const engine::Matrix4& m, const engine::Vector3& p) {
    // The fourth component 1 makes the matrix's translation count.
    return engine::Vector3(m * engine::Vector4(p, 1.0f));
}

}  // namespace

void ObstacleManager::Awake() { engine::ClaimSingleton(Instance, this); }

void ObstacleManager::Start() { Invoke("StartAfterDelay", 2.5f); }

std::span<const engine::Invokable> ObstacleManager::Invokables() const {
    // Invoke and InvokeRepeating in this class refer to methods by these names, so renaming a
    // method means changing its entry and its callers together.
    static const engine::Invokable list[] = {
        ENGINE_INVOKABLE(ObstacleManager, StartAfterDelay),
        ENGINE_INVOKABLE(ObstacleManager, HandleDespawning),
        ENGINE_INVOKABLE(ObstacleManager, HandleSpawning),
        ENGINE_INVOKABLE(ObstacleManager, UpdateCachedAreas),
    };
    return list;
}

bool ObstacleManager::HasCamera() const {
    if (cameraRef) return true;
    missingCameraLog_.Missing(kCaller, "No camera is assigned to " + name() + "; obstacle spawning is skipped.");
    return false;
}

// ---- Start and upkeep ----

void ObstacleManager::StartAfterDelay() {
    // The order matters: the areas feed TargetCount, which both the pool check and the fill use,
    // and the fill draws on the pools.
    UpdateCachedAreas();
    PrewarmPools();
    initialFill_ = StartCoroutine(SpawnInitialObstaclesGradually(TargetCount()));
    StartSpawning();
}

void ObstacleManager::StartSpawning() {
    // Cancelling first keeps a second call from leaving two sets of repeating calls running.
    CancelInvoke("HandleDespawning");
    CancelInvoke("HandleSpawning");
    CancelInvoke("UpdateCachedAreas");
    InvokeRepeating("HandleDespawning", 0.2f, 0.2f);
    InvokeRepeating("HandleSpawning", 0.2f, 0.2f);
    InvokeRepeating("UpdateCachedAreas", 0.2f, 0.2f);
}

int ObstacleManager::TargetCount() const {
    // The ring is the spawn area less the visible area. A 9 by 9 spawn area around a 4 by 5 view
    // leaves 61, and a density of 0.5 gives 30.5, rounded up to 31. If the view is the larger of
    // the two, the result is zero or negative and the fills place nothing.
    const float ring = cachedSpawnAreaLocal.width * cachedSpawnAreaLocal.depth -
                       cachedVisibleAreaLocal.width * cachedVisibleAreaLocal.depth;
    return static_cast<int>(std::ceil(obstacleDensity * ring));
}

void ObstacleManager::UpdateCachedAreas() {
    if (!HasCamera()) return;
    missingCameraLog_.Found();
    engine::Matrix4 scratch;
    // Only this call stores its matrix in the member. The other two rectangles come from the same
    // camera pose, so worldToLocalMatrix serves all three cached areas.
    cachedSpawnAreaLocal = GetCameraGroundOrientedRect(spawnMargin, forwardOffset, worldToLocalMatrix, true);
    cachedDespawnAreaLocal = GetCameraGroundOrientedRect(despawnMargin, despawnForwardOffset, scratch, true);
    cachedVisibleAreaLocal = GetCameraGroundOrientedRect(0.0f, 0.0f, scratch, false);
}

void ObstacleManager::HandleDespawning() {
    GridManager* grid = GridManager::Instance;
    // Walking from the back lets erase shift only entries that were already visited.
    for (int i = static_cast<int>(activeObstacles.size()) - 1; i >= 0; --i) {
        engine::GameObject* obstacle = activeObstacles[static_cast<std::size_t>(i)];
        if (!obstacle) {
            activeObstacles.erase(activeObstacles.begin() + i);
            continue;
        }
        if (IsPointInsideOrientedRect(obstacle->transform()->position(), cachedDespawnAreaLocal)) continue;
        // The cells are released before the instance goes back to its pool, so a waiting instance
        // never blocks a place.
        if (grid) grid->RemoveGridForObject(obstacle);
        activeObstacles.erase(activeObstacles.begin() + i);
        obstacle->SetActive(false);
        prefabPools.Return(GetOriginalPrefab(*obstacle), obstacle);
    }
}

void ObstacleManager::HandleSpawning() {
    // One fill at a time: a refill waits for the initial fill, for an earlier refill and for the
    // cooldown.
    if (spawnCooldownActive || isSpawningGradually || isSpawningInitially) return;
    if (!HasCamera()) return;
    int count = 0;
    // Obstacles between the spawn and despawn areas stay alive but do not count, so the total may
    // exceed the target.
    for (const auto& ref : activeObstacles)
        if (engine::GameObject* o = ref.get(); o && IsPointInsideOrientedRect(o->transform()->position(), cachedSpawnAreaLocal))
            ++count;
    const int deficit = TargetCount() - count;
    // Small gaps are left alone. With a target of 31, 21 obstacles inside give a gap of 10 and
    // nothing happens, while 20 give 11 and start a refill of 11 tries.
    if (deficit > 10) StartCoroutine(SpawnObstaclesGradually(deficit));
}

void ObstacleManager::ResetObstacles() {
    GridManager* grid = GridManager::Instance;
    for (const auto& ref : activeObstacles) {
        engine::GameObject* o = ref.get();
        if (!o) continue;
        o->SetActive(false);
        if (grid) grid->RemoveGridForObject(o);
    }
    activeObstacles.clear();
    // Every instance made so far is either just released or in a pool.
    for (const auto& ref : madeInstances_)
        if (engine::GameObject* o = ref.get()) engine::Destroy(o);
    madeInstances_.clear();
    prefabPools.clear();
    // PrewarmPools measures only templates missing from this cache, so clearing it is what makes
    // the boxes be measured anew.
    prefabBoundsCache.clear();

    UpdateCachedAreas();
    PrewarmPools();
    // A fill left over from before would draw on the new pools beside the new one.
    StopCoroutine(initialFill_);
    initialFill_ = StartCoroutine(SpawnInitialObstaclesGradually(TargetCount()));
}

engine::Routine ObstacleManager::TemporarySpawnCooldown() {
    // Only HandleSpawning looks at this flag; a fill already under way goes on.
    spawnCooldownActive = true;
    co_await engine::WaitForSeconds{2.0f};
    spawnCooldownActive = false;
}

// ---- Areas ----

engine::Vector3 ObstacleManager::GetGroundPositionFromViewportPoint(const engine::Vector3& viewportPoint) const {
    return FieldGeometry::GroundPointFromViewport(cameraRef, viewportPoint);
}

GroundRect ObstacleManager::GetCameraGroundOrientedRect(float margin, float forwardOffsetOverride, engine::Matrix4& w2l,
                                                         bool applyForwardOffset) const {
    engine::Vector3 points[4] = {
        GetGroundPositionFromViewportPoint({0.0f, 0.0f, 0.0f}),
        GetGroundPositionFromViewportPoint({1.0f, 0.0f, 0.0f}),
        GetGroundPositionFromViewportPoint({0.0f, 1.0f, 0.0f}),
        GetGroundPositionFromViewportPoint({1.0f, 1.0f, 0.0f}),
    };
    if (applyForwardOffset && forwardOffsetOverride != 0.0f && cameraRef) {
        engine::Vector3 flat = cameraRef->transform()->forward();
        // The push follows the heading along the ground. A camera looking straight down has no
        // heading, and the zero vector then leaves the points where they are.
        flat.y = 0.0f;
        const float len = glm::length(flat);
        flat = len > 1e-5f ? flat / len : engine::Vector3(0.0f);
        for (auto& p : points) p += flat * forwardOffsetOverride;
    }
    const engine::Matrix4 frame = cameraRef ? FrameOf(*cameraRef->transform()) : engine::Matrix4(1.0f);
    w2l = glm::inverse(frame);
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int i = 0; i < 4; ++i) {
        // The corners are boxed in the camera's frame rather than on the world axes, so the
        // rectangle turns with the camera and stays tight around the view.
        const engine::Vector3 local = Apply(w2l, points[i]);
        if (i == 0) {
            minX = maxX = local.x;
            minZ = maxZ = local.z;
            continue;
        }
        minX = std::min(minX, local.x);
        maxX = std::max(maxX, local.x);
        minZ = std::min(minZ, local.z);
        maxZ = std::max(maxZ, local.z);
    }
    // The margin is added on both sides: local x from -8 to 8 with margin 5 gives xMin -13 and
    // width 26.
    const float x0 = minX - margin, z0 = minZ - margin;
    return GroundRect{x0, z0, (maxX + margin) - x0, (maxZ + margin) - z0};
}

bool ObstacleManager::IsPointInsideOrientedRect(const engine::Vector3& worldPos, const GroundRect& localRect) const {
    // This is the matrix of the last UpdateCachedAreas, the same pose the cached rectangles were
    // measured in.
    const engine::Vector3 local = Apply(worldToLocalMatrix, worldPos);
    return localRect.Contains(local.x, local.z);
}

engine::Vector3 ObstacleManager::WorldFromLocal(const engine::Vector3& localPos) const {
    const engine::Matrix4 frame = cameraRef ? FrameOf(*cameraRef->transform()) : engine::Matrix4(1.0f);
    // The frame sits at the camera's own height, so the result has the camera's y; PlaceTemplate
    // puts it on the ground, and the grid reads only x and z.
    return Apply(frame, engine::Vector3(localPos.x, 0.0f, localPos.z));
}

// ---- Pools and filling ----

void ObstacleManager::RebuildDrawableTemplates() {
    drawable_.clear();
    // Set even if no template qualifies, so that an empty list is not rebuilt, and its messages
    // not logged again, on every draw.
    drawableBuilt_ = true;
    for (std::size_t i = 0; i < obstaclePrefabs.size(); ++i) {
        const engine::Prefab& prefab = obstaclePrefabs[i];
        engine::GameObject* proto = prefab ? prefab.Prototype(*scene()) : nullptr;
        if (!proto) {
            CustomLogger::Log(kCaller, "Obstacle template " + std::to_string(i) + " of " + name() +
                                           " is empty; it is skipped.");
            continue;
        }
        if (!proto->GetComponent<ObstacleSettings>()) {
            CustomLogger::Log(kCaller, "Obstacle template " + prefab.name() + " has no ObstacleSettings; it is skipped.");
            continue;
        }
        // Positions in obstaclePrefabs are stored, so this list must be rebuilt when that vector
        // changes.
        drawable_.push_back(static_cast<int>(i));
    }
}

const std::vector<int>& ObstacleManager::DrawableTemplates() {
    if (!drawableBuilt_) RebuildDrawableTemplates();
    return drawable_;
}

int ObstacleManager::DrawTemplate() {
    const std::vector<int>& list = DrawableTemplates();
    if (list.empty()) return -1;
    // Each usable template is equally likely here; spawnWeight plays no part in the draw and only
    // sets how many instances are made.
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void ObstacleManager::PrewarmPools() {
    RebuildDrawableTemplates();
    for (int index : drawable_) {
        const engine::Prefab& prefab = obstaclePrefabs[static_cast<std::size_t>(index)];
        const std::string& key = prefab.name();
        // RebuildDrawableTemplates has just kept only templates with a prototype and an
        // ObstacleSettings, which is why neither is tested here.
        const int weight = prefab.Prototype(*scene())->GetComponent<ObstacleSettings>()->spawnWeight;
        // A weight of 2 makes 6 instances. Each one is stamped with its template, which later
        // names the queue it returns to, and is listed in madeInstances_ so that ResetObstacles
        // can destroy it wherever it is by then.
        prefabPools.Prewarm(*scene(), prefab, 3 * weight, transform(), [&](engine::GameObject& instance) {
            if (auto* settings = instance.GetComponent<ObstacleSettings>()) settings->originalPrefab = prefab;
            madeInstances_.emplace_back(&instance);
        });
        // Queues and boxes are both keyed by name, so templates that share a name share a queue
        // and the box measured first.
        if (!prefabBoundsCache.contains(key)) prefabBoundsCache[key] = GetPrefabBounds(prefab);
    }
    const std::size_t pooled = prefabPools.Waiting();
    const int target = TargetCount();
    if (static_cast<int>(pooled) < target)
        CustomLogger::Log(kCaller, "Obstacle pools hold " + std::to_string(pooled) + " instances, fewer than the target of " +
                                       std::to_string(target) + " obstacles.");
}

engine::Routine ObstacleManager::SpawnInitialObstaclesGradually(int targetCount) {
    isSpawningInitially = true;
    InstancePool::EmptyNotes notes;
    int spawnedCount = 0;
    while (spawnedCount < targetCount) {
        const int batch = std::min(2, targetCount - spawnedCount);
        {
            // The inner block ends the loan before the coroutine waits, so the pool never points
            // at these notes between frames, even if the routine is stopped there.
            InstancePool::NotesLent lent(prefabPools, notes);
            for (int i = 0; i < batch; ++i) {
                const engine::Vector3 position = GetValidSpawnPosition(cachedSpawnAreaLocal, cachedVisibleAreaLocal);
                SpawnObstacleAtPositionWithGridCheck(position);
                // Tries are counted, not successes, so the loop ends even when nothing fits. A
                // target of 5 runs as batches of 2, 2 and 1 over three frames.
                ++spawnedCount;
            }
        }
        co_await engine::NextFrame{};
    }
    isSpawningInitially = false;
}

// Ends after count attempts, placed or not: a field with no room or no instances left must not
// keep a refill spinning, and the next check starts another once more than 10 are missing.
engine::Routine ObstacleManager::SpawnObstaclesGradually(int count) {
    isSpawningGradually = true;
    InstancePool::EmptyNotes notes;
    int attempts = 0;
    while (true) {
        if (attempts >= count) {
            isSpawningGradually = false;
            co_return;
        }
        {
            InstancePool::NotesLent lent(prefabPools, notes);
            TrySpawnObstacle();
            // The second try of a frame runs only if the count allows it. With a count of 3, the
            // first frame makes two tries, the next makes one, and the flag is cleared on the pass
            // after that.
            if (++attempts < count) {
                TrySpawnObstacle();
                ++attempts;
            }
        }
        co_await engine::NextFrame{};
    }
}

// ---- Placement ----

bool ObstacleManager::TrySpawnObstacle() {
    if (!HasCamera()) return false;
    for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
        const engine::Vector3 position = GetValidSpawnPosition(cachedSpawnAreaLocal, cachedVisibleAreaLocal);
        const int index = DrawTemplate();
        // No usable template exists, and another try would not change that.
        if (index < 0) return false;
        // This early test uses the template's box at the drawn position, so a blocked place costs
        // no work on an instance.
        if (!IsCandidateAreaFree(obstaclePrefabs[static_cast<std::size_t>(index)], position)) continue;
        // The tested template is the one placed; success means something was placed. A push or
        // legs that land on taken cells make a failed try like any other.
        const Placement placed = PlaceTemplate(position, index);
        if (placed == Placement::Taken) continue;
        // An empty pool ends the search at once; only taken cells lead to another position and
        // another template.
        return placed == Placement::Placed;
    }
    CustomLogger::Log(kCaller, "Could not find a non-overlapping spawn position for obstacle after multiple attempts.");
    return false;
}

engine::Vector3 ObstacleManager::GetValidSpawnPosition(const GroundRect& spawnLocal, const GroundRect& /*visibleLocal*/) {
    engine::Matrix4 scratch;
    // The inner rectangle is measured afresh from the camera's present view, grown by
    // visibleAreaOffset; the cached one passed in is not used.
    const GroundRect inner = GetCameraGroundOrientedRect(visibleAreaOffset, 0.0f, scratch, false);
    const engine::Vector3 local = SpawnPointPicker::Pick(
        spawnLocal, inner, kPositionCandidates,
        [this](const engine::Vector3& candidate) { return IsInsideSafeZone(WorldFromLocal(candidate)); });
    // Picking works in the camera's frame, while callers and the safe zone need world positions.
    return WorldFromLocal(local);
}

engine::Vector3 ObstacleManager::GetRandomPositionOutsideVisibleLocal(const GroundRect& s, const GroundRect& v) {
    return FieldGeometry::RandomPointOutside(s, v);
}

engine::Vector3 ObstacleManager::GetRandomPositionInRectLocal(const GroundRect& rect) {
    return FieldGeometry::RandomPointInRect(rect);
}

bool ObstacleManager::IsInsideSafeZone(const engine::Vector3& pos) const {
    return FieldGeometry::InsideSafeZone(cameraRef.get(), pos, safeZoneRadius);
}

bool ObstacleManager::SpawnObstacleAtPositionWithGridCheck(const engine::Vector3& position) {
    const int index = DrawTemplate();
    // DrawTemplate returns -1 when no template is usable.
    if (index < 0) return false;
    return SpawnObstacleAtPositionWithGridCheck(position, index);
}

bool ObstacleManager::SpawnObstacleAtPositionWithGridCheck(const engine::Vector3& position, int prefabIndex) {
    if (prefabIndex < 0 || prefabIndex >= static_cast<int>(obstaclePrefabs.size())) return false;
    if (!IsCandidateAreaFree(obstaclePrefabs[static_cast<std::size_t>(prefabIndex)], position)) return false;
    return PlaceTemplate(position, prefabIndex) == Placement::Placed;
}

ObstacleManager::Placement ObstacleManager::PlaceTemplate(const engine::Vector3& position, int prefabIndex) {
    const engine::Prefab& prefab = obstaclePrefabs[static_cast<std::size_t>(prefabIndex)];
    const std::string& key = prefab.name();
    // The instance is only looked at here and stays at the front of its queue. A try that ends in
    // Taken therefore needs no undoing: the next one simply poses the same instance again.
    engine::GameObject* instance = prefabPools.NextOrReport(key, kCaller);
    if (!instance) return Placement::PoolEmpty;

    // The pose first, while the instance still waits in its pool: its cells depend on it.
    engine::Transform* t = instance->transform();
    t->SetPosition(engine::Vector3(position.x, 0.0f, position.z));

    auto* settings = instance->GetComponent<ObstacleSettings>();
    // Large objects move 30 further from the camera along the ground, so one drawn 40 away ends up
    // 70 away. This can carry it onto cells the caller never tested, which is one reason the grid
    // is asked again below.
    if (settings && settings->isLargeObject && cameraRef) {
        engine::Vector3 d = t->position() - cameraRef->transform()->position();
        d.y = 0.0f;
        // Almost directly under the camera there is no usable direction; the tiny offset is left
        // as it is and the push comes to less than a thousandth of a unit.
        if (glm::dot(d, d) >= 1e-10f) {
            const float len = glm::length(d);
            d = len > 1e-5f ? d / len : engine::Vector3(0.0f);
        }
        t->SetPosition(t->position() + d * kLargeObjectPush);
    }

    if (settings) {
        const float f = settings->randomScale
                            ? engine::Random::Range(settings->scaleFactorRange.lower, settings->scaleFactorRange.upper)
                            : 1.0f;
        // Scaling starts from originalScale, not from the current scale, so random factors do not
        // pile up as an instance is reused.
        t->SetLocalScale(settings->originalScale * f);
        // Axes without a random range keep the angle the instance already has.
        engine::Vector3 e = t->eulerAngles();
        if (settings->randomRotationX) e.x = engine::Random::Range(settings->rotationXRange.lower, settings->rotationXRange.upper);
        if (settings->randomRotationY) e.y = engine::Random::Range(settings->rotationYRange.lower, settings->rotationYRange.upper);
        if (settings->randomRotationZ) e.z = engine::Random::Range(settings->rotationZRange.lower, settings->rotationZRange.upper);
        t->SetEulerAngles(e);
    } else {
        t->SetLocalScale(engine::Vector3(1.0f));
    }

    GridManager* grid = GridManager::Instance;
    std::vector<Cell> cells;
    if (grid) {
        // The cells are worked out only after position, scale and rotation are set, because leg
        // positions follow from all three.
        cells = CellsOfPlacedInstance(*instance, prefab);
        if (!grid->IsAreaFree(cells)) return Placement::Taken;
    }

    // Nothing has touched the queue since NextOrReport, so this removes the very instance posed
    // above. From here on the placement cannot fail.
    prefabPools.Take(key);
    instance->SetActive(true);
    if (settings) {
        engine::Renderer* renderer = settings->rendererToRandomize;
        const int slot = settings->materialSlotIndex;
        // A random material is applied only if the configured slot really exists on the renderer.
        if (!settings->materials.empty() && renderer && slot >= 0 &&
            slot < static_cast<int>(renderer->sharedMaterials().size())) {
            const int k = engine::Random::Range(0, static_cast<int>(settings->materials.size()));
            // The whole list is copied and handed back with one entry changed, so the other slots
            // keep their materials.
            std::vector<std::shared_ptr<engine::Material>> slots = renderer->sharedMaterials();
            slots[static_cast<std::size_t>(slot)] = settings->materials[static_cast<std::size_t>(k)];
            renderer->SetSharedMaterials(std::move(slots));
        }
    }

    t->SetParent(transform(), true);
    activeObstacles.emplace_back(instance);
    // Registering the same cells that were just tested means removal later frees exactly those.
    if (grid) grid->UpdateGridForObject(instance, cells);
    return Placement::Placed;
}

std::vector<Cell> ObstacleManager::CellsOfPlacedInstance(engine::GameObject& instance, const engine::Prefab& prefab) {
    GridManager* grid = GridManager::Instance;
    auto* legs = instance.GetComponent<TableLegOccupancy>();
    // Without legs the whole box of the template counts, moved to the instance's position; the
    // instance's own random scale and rotation do not enter into it.
    if (!legs || legs->legTransforms.empty()) return GetCandidateGridCells(prefab, instance.transform()->position());
    std::vector<Cell> cells;
    for (engine::Transform* leg : legs->legTransforms) {
        if (!leg) {
            CustomLogger::Log(kCaller, "A leg of " + instance.name() + " is not set; it is skipped.");
            continue;
        }
        const Cell c = grid->GetCellIndex(leg->position());
        // Each leg claims a block of 3 by 3 cells, which leaves the ground between distant legs
        // free for other obstacles.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                const Cell n{c.x + dx, c.z + dz};
                // Blocks of nearby legs overlap, and each cell is listed once: legs in cells (0,
                // 0) and (2, 0) share the three cells at x = 1, giving 15 cells instead of 18.
                if (std::find(cells.begin(), cells.end(), n) == cells.end()) cells.push_back(n);
            }
    }
    return cells;
}

bool ObstacleManager::IsCandidateAreaFree(const engine::Prefab& prefab, const engine::Vector3& candidatePosition) {
    GridManager* grid = GridManager::Instance;
    // Without a grid every place counts as free, and placing goes on without registration.
    if (!grid) return true;
    return grid->IsAreaFree(GetCandidateGridCells(prefab, candidatePosition));
}

std::vector<Cell> ObstacleManager::GetCandidateGridCells(const engine::Prefab& prefab,
                                                         const engine::Vector3& candidatePosition) {
    GridManager* grid = GridManager::Instance;
    if (!grid) return {};
    auto cached = prefabBoundsCache.find(prefab.name());
    // A template missing from the cache is measured on the spot, and the result is not stored.
    const engine::Bounds b = cached != prefabBoundsCache.end() ? cached->second : GetPrefabBounds(prefab);
    engine::GameObject* proto = prefab.Prototype(*scene());
    const engine::Vector3 origin = proto ? proto->transform()->position() : engine::Vector3(0.0f);
    engine::Bounds box;
    // The box keeps its offset from the template's own position. With the template at (5, 0, 0), a
    // box centre at (6, 1, 0) and a candidate at (20, 0, 10), the centre becomes (21, 1, 10).
    box.center = candidatePosition + (b.center - origin);
    box.extents = b.extents;
    return grid->GetOccupiedGridCells(box);
}

engine::Bounds ObstacleManager::GetPrefabBounds(const engine::Prefab& prefab) {
    return FieldGeometry::TemplateRendererBounds(prefab, *scene());
}

std::string ObstacleManager::GetOriginalPrefab(engine::GameObject& instance) const {
    // The name returned must match the key PrewarmPools used, or the instance would land in a
    // queue that placement does not draw from; the instance's own name is the fallback when no
    // template was stamped on it.
    if (auto* settings = instance.GetComponent<ObstacleSettings>(); settings && settings->originalPrefab)
        return settings->originalPrefab.name();
    return instance.name();
}

}  // namespace game
