#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/playfield/PlayfieldFixture.h"
#include "engine/math/Quat.h"
#include "game/unused/NewObstacleManager.h"
#include "game/unused/NewScorePowerupSpawner.h"
#include "tests/support/LogCapture.h"

using game::GroundRect;
using game::NewObstacleManager;
using game::NewScorePowerupSpawner;
using engine::Vector3;

namespace {

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }

// A 20 x 20 footprint straight below a camera at the origin: spawn area 100 x 100, inner area of
// placements 24 x 24; a target density of 40 over the spawn ring (10000 - 400).
class NewObstacleManagerTest : public ::testing::Test {
protected:
    void Load(float density, std::vector<engine::Prefab> templates, float yaw = 0.0f) {
        world.engine.LoadScene([&](engine::Scene& s) {
            grid = s.CreateGameObject("Grid")->AddComponent<game::GridManager>();
            camera = playfieldtest::AddTopDownCamera(s, 20, 20, yaw);
            manager = s.CreateGameObject("NewObstacleManager")->AddComponent<NewObstacleManager>();
            manager->cameraRef = camera;
            manager->obstacleDensity = density;
            manager->obstaclePrefabs = std::move(templates);
        });
        world.Frame();
    }
    int InSpawnArea() const {
        int n = 0;
        for (const auto& o : manager->activeObstacles) {
            const Vector3 p = o->transform()->position();
            n += manager->cachedSpawnArea.Contains(p.x, p.z);
        }
        return n;
    }
    static constexpr float kFortyOverTheRing = 0.00416f;  // ceil(39.94) = 40
    playfieldtest::PlayfieldScene world;
    game::GridManager* grid = nullptr;
    engine::Camera* camera = nullptr;
    NewObstacleManager* manager = nullptr;
};

// The start places the whole target at once, each on the ground, in the spawn area on the world
// axes, outside the inner area and the safe zone, registered in the grid.
TEST_F(NewObstacleManagerTest, StartFillsTheSpawnRingAtOnce) {
    Load(kFortyOverTheRing, {playfieldtest::BoxTemplate("Crate", {1, 1, 1})});
    EXPECT_TRUE(Near(manager->cachedVisibleArea.width, 20.0f) && Near(manager->cachedSpawnArea.width, 100.0f));
    EXPECT_TRUE(Near(manager->cachedDespawnArea.xMin, -80.0f));
    EXPECT_EQ(manager->TargetCount(), 40);
    const int placed = static_cast<int>(manager->activeObstacles.size());
    EXPECT_LE(placed, 40);
    EXPECT_GE(placed, 38) << "a rare overlap is refused, nothing more";
    const GroundRect inner = manager->GetCameraGroundBounds(manager->visibleAreaOffset);
    for (const auto& o : manager->activeObstacles) {
        const Vector3 p = o->transform()->position();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_TRUE(manager->cachedSpawnArea.Contains(p.x, p.z) || Near(p.x, 50) || Near(p.z, 50));
        EXPECT_FALSE(inner.Contains(p.x, p.z) && !Near(p.x, inner.xMin) && !Near(p.z, inner.zMin));
        EXPECT_GE(std::hypot(p.x, p.z), manager->safeZoneRadius);
        EXPECT_TRUE(grid->objectGridMapping.contains(o->GetInstanceID()));
        EXPECT_EQ(o->transform()->parent(), manager->transform());
    }
    EXPECT_EQ(manager->InstanceCount(), placed) << "5 from the pool, the rest made when it ran dry";
}

// A camera turned 45 degrees: the areas stay rectangles on the world axes, the bounding box of
// the turned footprint.
TEST_F(NewObstacleManagerTest, AreasRunAlongTheWorldAxesWhateverTheCameraHeading) {
    Load(0.0f, {playfieldtest::BoxTemplate("Crate", {1, 1, 1})}, 45.0f);
    const float diagonal = 20.0f * std::sqrt(2.0f);
    EXPECT_NEAR(manager->cachedVisibleArea.width, diagonal, 0.01f);
    EXPECT_NEAR(manager->cachedVisibleArea.depth, diagonal, 0.01f);
    EXPECT_NEAR(manager->cachedVisibleArea.xMin, -diagonal / 2, 0.01f);
    EXPECT_NEAR(manager->cachedSpawnArea.width, diagonal + 80.0f, 0.01f);
}

// With 30 of its 40 in the spawn area, one HandleSpawning makes all 10 attempts in that call.
TEST_F(NewObstacleManagerTest, HandleSpawningAttemptsTheWholeDeficitAtOnce) {
    Load(kFortyOverTheRing, {playfieldtest::BoxTemplate("Crate", {1, 1, 1})});
    const int before = InSpawnArea();
    int moved = 0;
    for (const auto& o : manager->activeObstacles) {
        if (moved == before - 30) break;
        o->transform()->SetPosition(Vector3(60.0f + 2.0f * moved, 0, 0));  // out of the spawn area, still kept
        ++moved;
    }
    ASSERT_EQ(InSpawnArea(), 30);
    const std::size_t listed = manager->activeObstacles.size();
    manager->HandleSpawning();
    EXPECT_EQ(manager->activeObstacles.size(), listed + 10);
    EXPECT_EQ(InSpawnArea(), 40);
}

// A despawned obstacle returns to the end of its template's pool: the next placements take the
// earlier ones first. Its grid cells are released.
TEST_F(NewObstacleManagerTest, DespawnedObstaclesQueueInTheirPool) {
    Load(kFortyOverTheRing, {playfieldtest::BoxTemplate("Crate", {1, 1, 1})});
    ASSERT_TRUE(manager->prefabPools["Crate"].empty());
    engine::GameObject* first = manager->activeObstacles[3];
    engine::GameObject* second = manager->activeObstacles[7];
    first->transform()->SetPosition(Vector3(200, 0, 0));
    manager->HandleDespawning();
    second->transform()->SetPosition(Vector3(0, 0, -200));
    manager->HandleDespawning();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(grid->objectGridMapping.contains(first->GetInstanceID()));
    ASSERT_EQ(manager->prefabPools["Crate"].size(), 2u);
    const int made = manager->InstanceCount();
    ASSERT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck(Vector3(45, 0, 45)));
    EXPECT_EQ(manager->activeObstacles.back().get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(45, 0, 45));
    ASSERT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck(Vector3(-45, 0, 45)));
    EXPECT_EQ(manager->activeObstacles.back().get(), second);
    EXPECT_EQ(manager->InstanceCount(), made) << "no new instance while the pool holds one";
}

TEST_F(NewObstacleManagerTest, TemplateListedTwiceGetsTenPooledInstances) {
    const engine::Prefab crate = playfieldtest::BoxTemplate("Crate", {1, 1, 1});
    Load(0.0f, {crate, crate});
    EXPECT_EQ(manager->prefabPools["Crate"].size(), 10u);
    EXPECT_TRUE(manager->activeObstacles.empty());
    EXPECT_TRUE(manager->prefabBoundsCache.contains("Crate"));
}

// A template as large as the field leaves room for one: every further try of HandleSpawning
// logs the 20-attempt line, one line per missing obstacle.
TEST_F(NewObstacleManagerTest, TwentyRefusedAttemptsLogOneLine) {
    Load(0.0003f, {playfieldtest::BoxTemplate("Barn", {300, 4, 300})});  // target ceil(2.88) = 3
    ASSERT_EQ(manager->activeObstacles.size(), 1u);
    testsupport::LogCapture log;
    manager->HandleSpawning();
    int lines = 0;
    for (const auto& l : log.lines)
        lines += l.text == "[NewObstacleManager] Could not find a non-overlapping spawn position for obstacle after multiple attempts.";
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(manager->activeObstacles.size(), 1u);
}

// The schedule: the field is topped up every 0.5 s and trimmed every 1 s of scaled time.
TEST_F(NewObstacleManagerTest, RepeatingUpkeepRefillsAndTrims) {
    Load(kFortyOverTheRing, {playfieldtest::BoxTemplate("Crate", {1, 1, 1})});
    engine::GameObject* gone = manager->activeObstacles.front();
    gone->transform()->SetPosition(Vector3(500, 0, 500));
    world.Run(0.45);
    EXPECT_TRUE(gone->activeSelf());
    world.Run(0.1);
    EXPECT_GE(InSpawnArea(), 39);
    world.Run(0.5);
    EXPECT_FALSE(gone->activeSelf()) << "trimmed at 1 s";
}

// ---- The second pick-up spawner ----

class NewScorePowerupSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine.LoadScene([&](engine::Scene& s) {
            grid = s.CreateGameObject("Grid")->AddComponent<game::GridManager>();
            camera = playfieldtest::AddTopDownCamera(s, 20, 20, 30.0f);
            spawner = s.CreateGameObject("NewScorePowerupSpawner")->AddComponent<NewScorePowerupSpawner>();
            spawner->cameraRef = camera;
            spawner->scorePowerupPrefab = playfieldtest::BoxTemplate("Yolk", {0.8f, 0.8f, 0.8f}, 1, false);
            s.CreateGameObject("SecondSpawner")->AddComponent<NewScorePowerupSpawner>();
        });
        world.Frame();
    }
    std::size_t Active() const { return spawner->activePowerups.size(); }
    playfieldtest::PlayfieldScene world;
    game::GridManager* grid = nullptr;
    engine::Camera* camera = nullptr;
    NewScorePowerupSpawner* spawner = nullptr;
};

TEST_F(NewScorePowerupSpawnerTest, OwnDefaultsAndSingletonApartFromTheRunSpawner) {
    EXPECT_EQ(NewScorePowerupSpawner::Instance.get(), spawner);
    EXPECT_FALSE(game::ScorePowerupSpawner::Instance) << "the run's spawner slot stays free";
    EXPECT_FALSE(world.engine.scene().FindIncludingInactive("SecondSpawner"));
    EXPECT_EQ(spawner->scorePool.size(), 80u);
    EXPECT_FLOAT_EQ(spawner->scoreSpawnInterval, 0.05f);
    EXPECT_FLOAT_EQ(spawner->spawnMargin, 40.0f);
    EXPECT_FLOAT_EQ(spawner->despawnMargin, 70.0f);
    EXPECT_FLOAT_EQ(spawner->visibleAreaOffset, 2.0f);
    EXPECT_FLOAT_EQ(spawner->safeZoneRadius, 25.9f);
}

// One try every 0.05 s from the start, on the world axes of the camera's pose at start: the
// areas are not refreshed when the camera moves (only the inner area and the safe zone follow).
TEST_F(NewScorePowerupSpawnerTest, PlacesEveryTwentiethOfASecondInTheAreasOfTheStart) {
    const GroundRect spawnArea = spawner->cachedSpawnArea;
    const float diagonal = 20.0f * (std::cos(glm::radians(30.0f)) + std::sin(glm::radians(30.0f)));
    EXPECT_NEAR(spawnArea.width, diagonal + 80.0f, 0.01f) << "the turned footprint's bounding box";
    camera->transform()->SetPosition(camera->transform()->position() + Vector3(6, 0, 4));
    world.Run(0.52);
    EXPECT_EQ(spawner->cachedSpawnArea, spawnArea);
    EXPECT_GE(Active(), 8u);
    EXPECT_LE(Active(), 10u);
    for (const auto& p : spawner->activePowerups) {
        const Vector3 pos = p->transform()->position();
        EXPECT_TRUE(spawnArea.Contains(pos.x, pos.z) || Near(pos.x, spawnArea.xMax()) || Near(pos.z, spawnArea.zMax()));
        EXPECT_TRUE(grid->objectGridMapping.contains(p->GetInstanceID()));
    }
}

// With all 80 in the field nothing more is placed, and nothing placed is ever despawned: the
// fixed spawn area lies inside the fixed despawn area.
TEST_F(NewScorePowerupSpawnerTest, AllEightyPlacedStaysFull) {
    world.Run(8.0);
    ASSERT_EQ(Active(), 80u);
    world.Run(2.0);
    EXPECT_EQ(Active(), 80u);
    for (const auto& p : spawner->activePowerups) EXPECT_TRUE(p->activeSelf());
}

// A pick-up collected in the field is switched off by its own trigger, which tells only the run's
// spawner: this spawner forgets it and its cells before the next try and may place it again.
TEST_F(NewScorePowerupSpawnerTest, CollectedPickupLeavesListAndGridBeforeItIsPlacedAgain) {
    world.Run(8.0);
    ASSERT_EQ(Active(), 80u);
    engine::GameObject* collected = spawner->activePowerups[10];
    const Vector3 where = collected->transform()->position();
    collected->SetActive(false);
    world.Run(0.3);
    ASSERT_EQ(Active(), 80u) << "placed again";
    int listed = 0;
    for (const auto& p : spawner->activePowerups) listed += p.get() == collected;
    EXPECT_EQ(listed, 1) << "listed once";
    EXPECT_TRUE(collected->activeSelf());
    EXPECT_NE(collected->transform()->position(), where);
    EXPECT_EQ(grid->objectGridMapping.size(), 80u);
}

}  // namespace
