/*
 * Checks how obstacles are placed, kept and dropped around a camera. Build loads a scene with a
 * grid, a camera and a manager, and most tests then call UpdateCachedAreas, PrewarmPools and a
 * spawn or upkeep method by hand, in that order, because placement needs the areas and takes its
 * instances from the pools. Tests of timing let the world run frames instead, so the manager goes
 * through its own start and delay. Results are read from the manager's active list, its pools by
 * name, the grid's record of taken cells and the captured log.
 */
#include <gtest/gtest.h>

#include <set>

#include "PlayfieldFixture.h"
#include "game/playfield/ObstacleManager.h"
#include "game/playfield/TableLegOccupancy.h"
#include "tests/support/LogCapture.h"

using game::GroundRect;
using game::ObstacleManager;
using game::ObstacleSettings;

namespace {

// The pointers below are filled by Build and belong to the scene, so a test has to call Build
// before it touches them. The manager's members are read and set directly, which lets a test call
// one step without running the whole schedule.
class ObstacleFieldTest : public ::testing::Test {
protected:
    // A grid, a camera whose footprint is 60 x 100 and a manager that is not started yet.
    void Build(float yaw = 0.0f, std::vector<engine::Prefab> templates = {}) {
        // A second Build in the same test loads another scene and points the three pointers at its
        // objects, so nothing taken from the earlier scene may be kept across it.
        world.engine.LoadScene([&](engine::Scene& s) {
            grid = s.CreateGameObject("Grid")->AddComponent<game::GridManager>();
            camera = playfieldtest::AddTopDownCamera(s, 60.0f, 100.0f, yaw);
            manager = s.CreateGameObject("ObstacleManager")->AddComponent<ObstacleManager>();
            manager->cameraRef = camera;
            manager->obstaclePrefabs = std::move(templates);
        });
    }
    // With two templates of the same name this gives the first one's position in the list. The
    // result goes to the spawn call as a template index, and -1 means the name is unknown.
    int IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < manager->obstaclePrefabs.size(); ++i)
            if (manager->obstaclePrefabs[i].name() == name) return static_cast<int>(i);
        return -1;
    }
    // Uses find rather than the subscript operator, so that asking about a name without a pool
    // reads as 0 and does not create an empty pool as a side effect.
    std::size_t Pooled(const std::string& key) const {
        auto it = manager->prefabPools.find(key);
        return it == manager->prefabPools.end() ? 0 : it->second.size();
    }
    playfieldtest::PlayfieldScene world;
    game::GridManager* grid = nullptr;
    engine::Camera* camera = nullptr;
    ObstacleManager* manager = nullptr;
};

void ExpectRect(const GroundRect& r, float xMin, float zMin, float width, float depth, const char* what) {
    EXPECT_NEAR(r.xMin, xMin, 1e-3) << what;
    EXPECT_NEAR(r.zMin, zMin, 1e-3) << what;
    EXPECT_NEAR(r.width, width, 1e-3) << what;
    EXPECT_NEAR(r.depth, depth, 1e-3) << what;
}

// The rectangles live in the camera's own heading frame, so the same numbers must come out for
// each yaw. The visible area reaches 30 and 50 from the centre, the spawn area adds 40 on each
// side (-30 - 40 = -70, 60 + 80 = 140) and the despawn area adds 70 (-30 - 70 = -100, 60 + 140 =
// 200).
TEST_F(ObstacleFieldTest, AreasOfA60By100FootprintTurnWithTheCamera) {
    for (float yaw : {0.0f, 30.0f, 135.0f}) {
        Build(yaw);
        manager->UpdateCachedAreas();
        ExpectRect(manager->cachedVisibleAreaLocal, -30, -50, 60, 100, "visible");
        ExpectRect(manager->cachedSpawnAreaLocal, -70, -90, 140, 180, "spawn");
        ExpectRect(manager->cachedDespawnAreaLocal, -100, -120, 200, 240, "despawn");
        // The target follows the size of the ring between spawn and visible area, 140 x 180 - 60 x
        // 100 = 19200, which a turn of the camera leaves unchanged.
        EXPECT_EQ(manager->TargetCount(), 212) << "yaw " << yaw;
        // 60 units along the camera's heading lies beyond the visible area but inside the spawn area.
        const engine::Vector3 ahead = engine::Quat::Euler(0, yaw, 0) * engine::Vector3(0, 0, 60);
        // In the local frame the point is (0, 60). The spawn area ends at z = -90 + 180 = 90 and
        // the visible area at -50 + 100 = 50, so the point falls in the ring where obstacles may
        // appear.
        EXPECT_TRUE(manager->IsPointInsideOrientedRect(ahead, manager->cachedSpawnAreaLocal)) << yaw;
        EXPECT_FALSE(manager->IsPointInsideOrientedRect(ahead, manager->cachedVisibleAreaLocal)) << yaw;
        // The way back from the local frame has to give the same ground position as turning the
        // vector by the yaw, which also shows that the camera stands above the origin.
        const engine::Vector3 world = manager->WorldFromLocal({0, 0, 60});
        EXPECT_NEAR(world.x, ahead.x, 1e-3);
        EXPECT_NEAR(world.z, ahead.z, 1e-3);
        EXPECT_NEAR(world.y, 50.0f, 1e-3) << "frame points sit at the camera's height";
    }
}

// Half of the 60 degree view is 30, so with a pitch of 10 the top edge looks 20 degrees upward and
// its ray never meets the ground. The bottom edge looks 40 degrees downward and meets it about 10
// / tan(40) = 11.9 ahead of the camera, near z = 212.
TEST_F(ObstacleFieldTest, ACornerAboveTheHorizonCountsAsTheWorldOrigin) {
    Build();
    // Low and far from the origin, pitched 10 degrees: the top of the 60 degree view is above the horizon.
    camera->transform()->SetPositionAndRotation({100, 10, 200}, engine::Quat::Euler(10, 0, 0));
    camera->ResetAspect();
    camera->fieldOfView = 60.0f;
    const engine::Vector3 top = manager->GetGroundPositionFromViewportPoint({0, 1, 0});
    EXPECT_EQ(top, engine::Vector3(0.0f));
    const engine::Vector3 bottom = manager->GetGroundPositionFromViewportPoint({1, 0, 0});
    EXPECT_NEAR(bottom.y, 0.0f, 1e-4);
    EXPECT_GT(bottom.z, 200.0f);
    manager->UpdateCachedAreas();
    const GroundRect& v = manager->cachedVisibleAreaLocal;
    // The origin, standing in for the top corners, lies at (-100, -200) seen from the camera at
    // (100, 200), and so sets both minimum edges. The far edge comes from the bottom corners,
    // about 11.9 ahead, hence the limit of 20.
    EXPECT_NEAR(v.xMin, -100.0f, 1e-3);
    EXPECT_NEAR(v.zMin, -200.0f, 1e-3);
    EXPECT_LT(v.zMax(), 20.0f);
    // The 40 unit margin is added to the stretched area as well: -100 - 40 = -140.
    EXPECT_NEAR(manager->cachedSpawnAreaLocal.xMin, -140.0f, 1e-3);
}

// A camera that looks straight down has no heading left once its forward direction is flattened
// onto the ground, so there is nothing to shift along and the area keeps its usual numbers.
TEST_F(ObstacleFieldTest, ForwardOffsetShiftsAlongTheHeadingUnlessTheCameraLooksStraightDown) {
    Build(0.0f);
    manager->forwardOffset = 10.0f;
    manager->UpdateCachedAreas();
    ExpectRect(manager->cachedSpawnAreaLocal, -70, -90, 140, 180, "straight down: no shift");
    camera->transform()->SetRotation(engine::Quat::Euler(60, 90, 0));
    // A tilted camera sees a different footprint than 60 x 100, so the area without an offset is
    // measured first and the shifted one is compared with it. The areas are cached, and a changed
    // offset shows after the next UpdateCachedAreas.
    manager->forwardOffset = 0.0f;
    manager->UpdateCachedAreas();
    const GroundRect plain = manager->cachedSpawnAreaLocal;
    manager->forwardOffset = 10.0f;
    manager->UpdateCachedAreas();
    // The shift runs along local z even though the camera is turned by 90 degrees. Position moves
    // by 10 while width position and depth stay, so the area slides and does not grow.
    EXPECT_NEAR(manager->cachedSpawnAreaLocal.zMin, plain.zMin + 10.0f, 1e-3);
    EXPECT_NEAR(manager->cachedSpawnAreaLocal.xMin, plain.xMin, 1e-3);
    EXPECT_NEAR(manager->cachedSpawnAreaLocal.depth, plain.depth, 1e-3);
}

// The edge rule is half open: x from -10 up to but not including 10, z from -20 up to but not
// including 20. An obstacle exactly on a minimum edge stays and one exactly on a maximum edge
// goes.
TEST_F(ObstacleFieldTest, DespawnAreaKeepsItsMinimumEdgesAndDropsItsMaximumEdges) {
    Build(0.0f, {playfieldtest::BoxTemplate("Crate", {1, 1, 1})});
    // The identity matrix makes local and world coordinates equal, so the cases can be written as
    // plain world positions. UpdateCachedAreas must not run after this, since it would replace the
    // hand-made rectangle.
    manager->worldToLocalMatrix = engine::Matrix4(1.0f);
    manager->cachedDespawnAreaLocal = GroundRect{-10, -20, 20, 40};
    struct Case {
        engine::Vector3 at;
        bool stays;
    };
    const Case cases[] = {{{-10, 0, 0}, true},  {{0, 0, -20}, true},  {{9.999f, 0, 19.999f}, true},
                          {{10, 0, 0}, false},  {{0, 0, 20}, false},  {{-10.001f, 0, 0}, false}};
    std::vector<engine::GameObject*> placed;
    for (const Case& c : cases) {
        auto* o = world.engine.scene().CreateGameObject("Crate", manager->transform());
        o->transform()->SetPosition(c.at);
        manager->activeObstacles.emplace_back(o);
        // The casts cut toward zero, so -10 and -10.001 both claim cell (-10, 0). That does no
        // harm here, because the checks below look up the record of the object and not the cell.
        grid->UpdateGridForObject(o, {{static_cast<int>(c.at.x), static_cast<int>(c.at.z)}});
        placed.push_back(o);
    }
    // The raw pointers in placed stay usable after this call because despawning switches an
    // obstacle off and pools it instead of destroying it.
    manager->HandleDespawning();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i]->activeSelf(), cases[i].stays) << i;
        EXPECT_EQ(grid->objectGridMapping.contains(placed[i]->GetInstanceID()), cases[i].stays) << i;
    }
    EXPECT_EQ(manager->activeObstacles.size(), 3u);
    // No pool was prewarmed in this test, so the three instances counted here can have come from
    // despawning alone. The pool is found through the object's name, which is why the objects are
    // called like the template.
    EXPECT_EQ(Pooled("Crate"), 3u) << "despawned obstacles go to the pool of their name";
}

// A weight of n gives 3 x n instances. Pools and cached bounds are keyed by name, so the two Bale
// templates feed one pool while the bounds come from the first of them.
TEST_F(ObstacleFieldTest, PoolsFollowWeightsShareNamesAndSkipTemplatesWithoutSettings) {
    Build(0.0f, {playfieldtest::BoxTemplate("Bale", {2, 1, 1}, 2), playfieldtest::BoxTemplate("Bale", {9, 9, 9}, 1),
                 playfieldtest::BoxTemplate("Ghost", {1, 1, 1}, 5, false), playfieldtest::BoxTemplate("Rock", {1, 1, 1}, 0)});
    testsupport::LogCapture log;
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    EXPECT_EQ(Pooled("Bale"), 9u) << "3 x 2 and 3 x 1 in one shared pool";
    EXPECT_EQ(Pooled("Ghost"), 0u);
    EXPECT_EQ(Pooled("Rock"), 0u);
    EXPECT_NEAR(manager->prefabBoundsCache.at("Bale").size().x, 2.0f, 1e-4) << "the first template's bounds";
    EXPECT_EQ(manager->InstanceCount(), 9);
    for (const auto& ref : manager->prefabPools.at("Bale")) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->activeSelf());
        EXPECT_EQ(ref->transform()->parent(), manager->transform());
    }
    // One line for the template without settings and one for the shortfall. Rock gets no line
    // here, since a weight of 0 is a valid setting that asks for no instances.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.Contains("[ObstacleManager] Obstacle template Ghost has no ObstacleSettings"));
    EXPECT_TRUE(log.Contains("[ObstacleManager] Obstacle pools hold 9 instances, fewer than the target of 212"));
    // The template without settings is never drawn, so placing never names it.
    log.lines.clear();
    // A weight of 0 does not keep Rock from being drawn, so enough tries will meet its empty pool
    // and name it. The number of tries makes a run without a single Rock very unlikely.
    for (int i = 0; i < 40; ++i) manager->TrySpawnObstacle();
    EXPECT_FALSE(log.Contains("Ghost"));
    EXPECT_TRUE(log.Contains("No available prefab in pool for Rock."));
}

TEST_F(ObstacleFieldTest, AMissingCameraLogsOnceAndPlacesNothing) {
    Build(0.0f, {playfieldtest::BoxTemplate("Crate", {1, 1, 1}, 5)});
    manager->cameraRef = nullptr;
    testsupport::LogCapture log;
    // The missing camera is met again in each upkeep round, and the count of one line below shows
    // that later rounds stay silent.
    world.Run(5.0);  // past the delayed start and many upkeep rounds
    EXPECT_TRUE(manager->activeObstacles.empty());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("[ObstacleManager] No camera is assigned"));
}

// The template whose cells were tested is the one placed, and success means something was placed.
TEST_F(ObstacleFieldTest, TrySpawnPlacesTheTemplateItTested) {
    Build(0.0f, {playfieldtest::BoxTemplate("Small", {1, 1, 1}, 30), playfieldtest::BoxTemplate("Huge", {900, 1, 900}, 30)});
    // Huge reaches 450 from its centre and centres lie at most 70 and 90 from the camera, so cell
    // (0, 0) is covered wherever it is tried. Small is kept outside the visible area and cannot
    // reach that cell.
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    // One taken cell under the camera: Huge covers it from anywhere, Small never comes near it.
    auto* blocker = world.engine.scene().CreateGameObject("Blocker");
    grid->UpdateGridForObject(blocker, {{0, 0}});
    int successes = 0;
    for (int i = 0; i < 40; ++i) successes += manager->TrySpawnObstacle() ? 1 : 0;
    EXPECT_EQ(successes, static_cast<int>(manager->activeObstacles.size()));
    // A refused Huge does not end the call, because further attempts follow within it. That is why
    // far more than half of the 40 calls can succeed although one of the two templates never fits.
    EXPECT_GT(successes, 30);
    for (const auto& o : manager->activeObstacles) EXPECT_EQ(o->name(), "Small");
    // Every placed obstacle is registered and clear of every other.
    std::set<std::pair<int, int>> seen;
    for (const auto& o : manager->activeObstacles) {
        const auto& cells = grid->objectGridMapping.at(o->GetInstanceID());
        // The insert reports false when the cell is in the set already, which means that two
        // obstacles claim it.
        for (const auto& c : cells) EXPECT_TRUE(seen.insert({c.x, c.z}).second) << "overlapping placements";
    }
}

// Huge is the sole template here, so all attempts of a call fail while the blocker holds its cell.
// The whole call then leaves one log line, not one per attempt.
TEST_F(ObstacleFieldTest, FifteenTakenAttemptsLogOnceAndAnEmptyPoolPlacesNothing) {
    Build(0.0f, {playfieldtest::BoxTemplate("Huge", {900, 1, 900}, 1)});
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    auto* blocker = world.engine.scene().CreateGameObject("Blocker");
    grid->UpdateGridForObject(blocker, {{0, 0}});
    testsupport::LogCapture log;
    EXPECT_FALSE(manager->TrySpawnObstacle());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("[ObstacleManager] Could not find a non-overlapping spawn position for obstacle after multiple attempts."));
    // With the cell free again the same call succeeds, which proves that the blocker was the
    // reason for the refusal. The weight of 1 gave 3 instances, so 2 remain pooled.
    grid->RemoveGridForObject(blocker);
    log.lines.clear();
    EXPECT_TRUE(manager->TrySpawnObstacle());
    EXPECT_EQ(Pooled("Huge"), 2u);
    manager->prefabPools["Huge"].clear();
    // The Huge placed above would block the next one, so the grid is emptied to leave the dry pool
    // as the one possible cause of failure. Cell counts and object records describe the same
    // occupancy and have to be cleared together.
    grid->occupiedCellCounts.clear();
    grid->objectGridMapping.clear();
    EXPECT_FALSE(manager->TrySpawnObstacle()) << "nothing placed is no success";
    EXPECT_EQ(manager->activeObstacles.size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("[ObstacleManager] No available prefab in pool for Huge."));
}

// Positions are random, so 300 samples are checked against the rules instead of against fixed
// values. The yaw of 20 makes sure the tests happen in the camera's frame and not along the world
// axes.
TEST_F(ObstacleFieldTest, PositionsAvoidTheInnerAreaAndTheSafeZone) {
    Build(20.0f);
    manager->UpdateCachedAreas();
    for (int i = 0; i < 300; ++i) {
        const engine::Vector3 p = manager->GetValidSpawnPosition(manager->cachedSpawnAreaLocal, manager->cachedVisibleAreaLocal);
        EXPECT_TRUE(manager->IsPointInsideOrientedRect(p, manager->cachedSpawnAreaLocal));
        // The area kept free is the visible one widened by 2 on each side: -30 - 2 = -32 and 60 +
        // 4 = 64, -50 - 2 = -52 and 100 + 4 = 104.
        const GroundRect inner{-32, -52, 64, 104};
        const engine::Vector4 local = manager->worldToLocalMatrix * engine::Vector4(p, 1.0f);
        // Contains counts the minimum edges as inside, yet a position drawn from a neighbouring
        // strip may land exactly on such an edge, so those two values are let through.
        EXPECT_FALSE(inner.Contains(local.x, local.z) && !(local.x == inner.xMin || local.z == inner.zMin));
        // The safe zone is measured on the ground from the world origin, and height plays no part
        // in it.
        EXPECT_GE(std::hypot(p.x, p.z), manager->safeZoneRadius);
    }
    // A safe zone that covers everything: the 100th candidate is taken anyway.
    manager->safeZoneRadius = 1e6f;
    // The search has to give up at some point, otherwise a zone this large would loop forever. The
    // spawn area still holds for the position it settles on.
    const engine::Vector3 p = manager->GetValidSpawnPosition(manager->cachedSpawnAreaLocal, manager->cachedVisibleAreaLocal);
    EXPECT_TRUE(manager->IsPointInsideOrientedRect(p, manager->cachedSpawnAreaLocal));
    // A point at exactly the radius is outside.
    manager->safeZoneRadius = 5.0f;
    // 3 and 4 give a distance of exactly 5, and 3 and 3.99 give about 4.99, so the pair straddles
    // the radius.
    EXPECT_FALSE(manager->IsInsideSafeZone({3, 0, 4}));
    EXPECT_TRUE(manager->IsInsideSafeZone({3, 0, 3.99f}));
    // A spawn area inside the inner area gives no strip: anywhere in the spawn area.
    const GroundRect s{0, 0, 4, 4}, v{-1, -1, 10, 10};
    for (int i = 0; i < 50; ++i) {
        const engine::Vector3 q = manager->GetRandomPositionOutsideVisibleLocal(s, v);
        EXPECT_TRUE(q.x >= 0 && q.x <= 4 && q.z >= 0 && q.z <= 4);
    }
}

// The random ranges have equal ends, so each random choice has one possible result and can be
// compared with a fixed number.
TEST_F(ObstacleFieldTest, PlacementAppliesScaleRotationMaterialAndLargeObjectPush) {
    auto big = playfieldtest::BoxTemplate("Barn", {4, 4, 4}, 1);
    auto tilted = engine::Prefab("Stump", [](engine::Scene& s, engine::Transform* parent) {
        // Reuses the ordinary box builder and changes its result, so the pooled instances carry
        // these settings from the moment they are made.
        engine::GameObject* root = playfieldtest::BoxTemplate("Stump", {1, 1, 1}).builder()(s, parent);
        root->transform()->SetLocalScale({2, 3, 2});
        auto* settings = root->GetComponent<ObstacleSettings>();
        settings->randomScale = true;
        settings->scaleFactorRange = {1.5f, 1.5f};
        settings->randomRotationY = true;
        settings->rotationYRange = {90, 90};
        auto* renderer = root->GetComponentInChildren<engine::MeshRenderer>(true);
        // The renderer gets its own material twice to have two slots. Slot 1 is the one to be
        // replaced and slot 0 shows that its neighbour is left alone.
        renderer->SetSharedMaterials({renderer->sharedMaterial(), renderer->sharedMaterial()});
        settings->rendererToRandomize = renderer;
        settings->materials = {std::make_shared<engine::Material>(engine::Shader::Unlit(), "Moss")};
        settings->materialSlotIndex = 1;
        return root;
    });
    Build(0.0f, {big, tilted});
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    for (const auto& ref : manager->prefabPools.at("Barn")) ref->GetComponent<ObstacleSettings>()->isLargeObject = true;

    // Seen from the camera at (0, 50, 0) the point lies 30 and 40 away on the same height, a
    // distance of 50. Pushed out to 80 along the same line it becomes 30 x 80 / 50 = 48 and 40 x
    // 80 / 50 = 64, and the height is set to the ground.
    ASSERT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck({30, 50, 40}, IndexOf("Barn")));
    engine::GameObject* barn = manager->activeObstacles.back();
    EXPECT_NEAR(barn->transform()->position().x, 48.0f, 1e-3) << "50 from the camera becomes 80";
    EXPECT_NEAR(barn->transform()->position().z, 64.0f, 1e-3);
    EXPECT_EQ(barn->transform()->position().y, 0.0f);
    const auto& cells = grid->objectGridMapping.at(barn->GetInstanceID());
    EXPECT_NE(std::find(cells.begin(), cells.end(), game::Cell{48, 64}), cells.end()) << "cells taken where it ends";

    ASSERT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck({-40, 50, 0}, IndexOf("Stump")));
    engine::GameObject* stump = manager->activeObstacles.back();
    const engine::Vector3 scale = stump->transform()->localScale();
    // The factor of 1.5 multiplies the template's own scale and does not replace it: 2 x 1.5 = 3
    // and 3 x 1.5 = 4.5.
    EXPECT_NEAR(scale.x, 3.0f, 1e-5);
    EXPECT_NEAR(scale.y, 4.5f, 1e-5);
    EXPECT_NEAR(stump->transform()->eulerAngles().y, 90.0f, 1e-3);
    auto* renderer = stump->GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterials()[1]->name, "Moss");
    EXPECT_NE(renderer->sharedMaterials()[0]->name, "Moss");

    // A slot beyond the renderer's materials leaves them as they are.
    auto& pool = manager->prefabPools.at("Stump");
    ASSERT_FALSE(pool.empty());
    // The front of the pool is the instance handed out next, so changing it decides what the
    // following spawn does. It has not been placed yet and still has its original materials.
    auto* next = pool.front()->GetComponent<ObstacleSettings>();
    next->materialSlotIndex = 2;
    ASSERT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck({-40, 50, 20}, IndexOf("Stump")));
    auto* untouched = manager->activeObstacles.back()->GetComponentInChildren<engine::MeshRenderer>();
    EXPECT_NE(untouched->sharedMaterials()[0]->name, "Moss");
    EXPECT_NE(untouched->sharedMaterials()[1]->name, "Moss");
}

// Each leg claims the 3 x 3 cells around it, and the space between the legs stays free. A table
// without legs falls back to its bounds like an ordinary obstacle.
TEST_F(ObstacleFieldTest, TablesTakeTheBlocksAroundTheirLegs) {
    auto table = [](const std::string& name, float legSpread, bool withLegs) {
        // Captures by value, because the builder runs later, when pools are filled, and the
        // arguments of this call are gone by then.
        return engine::Prefab(name, [=](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* root = playfieldtest::BoxTemplate(name, {legSpread * 2 + 1, 1, legSpread * 2 + 1}).builder()(s, parent);
            auto* legs = root->AddComponent<game::TableLegOccupancy>();
            if (!withLegs) return root;
            for (float x : {-legSpread, legSpread})
                for (float z : {-legSpread, legSpread}) {
                    auto* leg = s.CreateGameObject("Leg", root->transform());
                    leg->transform()->SetLocalPosition({x, 0, z});
                    legs->legTransforms.push_back(leg->transform());
                }
            return root;
        });
    };
    Build(0.0f, {table("Wide", 2.0f, true), table("Narrow", 0.5f, true), table("Legless", 2.0f, false)});
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    auto cellsOf = [&](const std::string& name, engine::Vector3 at) {
        // An expectation instead of an assertion, since the assertion macros of the test library
        // return without a value and cannot be used in a lambda that returns the cells.
        EXPECT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck(at, IndexOf(name)));
        return grid->objectGridMapping.at(manager->activeObstacles.back()->GetInstanceID());
    };
    // Legs stand at x -52.5 and -48.5, in cells -53 and -49, so their blocks cover -54 to -52 and
    // -50 to -48 without touching: 4 x 9 = 36 cells.
    EXPECT_EQ(cellsOf("Wide", {-50.5f, 0, 0.5f}).size(), 36u);
    // Legs at x -51 and -50 give blocks from -52 to -50 and from -51 to -49, together 4 columns.
    // The same happens along z, so 4 x 4 = 16 cells are taken, each listed once.
    EXPECT_EQ(cellsOf("Narrow", {-50.5f, 0, 30.5f}).size(), 16u) << "neighbouring blocks share cells";
    // The bounds run from -53 to -48 in x. Both ends fall on whole numbers and both cells count,
    // which makes 6 columns, and z works the same way.
    EXPECT_EQ(cellsOf("Legless", {-50.5f, 0, -30.5f}).size(), 36u) << "its 5 x 5 bounds widen to 6 x 6 cells";
}

// The cells an obstacle ends up taking are the ones tested: after the large-object push, and the
// blocks around its legs.
TEST_F(ObstacleFieldTest, PushedAndLeggedObstaclesAreRefusedWhereTheyWouldLandOnTakenCells) {
    auto stilts = engine::Prefab("Stilts", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root = playfieldtest::BoxTemplate("Stilts", {1, 1, 1}, 2).builder()(s, parent);
        auto* legs = root->AddComponent<game::TableLegOccupancy>();
        auto* leg = s.CreateGameObject("Leg", root->transform());
        leg->transform()->SetLocalPosition({200, 0, 0});  // far out on the right, beyond the spawn area
        legs->legTransforms.push_back(leg->transform());
        return root;
    });
    Build(0.0f, {playfieldtest::BoxTemplate("Barn", {4, 4, 4}, 1), stilts});
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    for (const auto& ref : manager->prefabPools.at("Barn")) ref->GetComponent<ObstacleSettings>()->isLargeObject = true;

    auto* blocker = world.engine.scene().CreateGameObject("Blocker");
    // This is the cell in which a Barn asked for at (30, 40) ends after its push. The cells around
    // the requested point are free, so a test made before the push would wrongly succeed.
    grid->UpdateGridForObject(blocker, {{48, 64}});
    EXPECT_FALSE(manager->SpawnObstacleAtPositionWithGridCheck({30, 50, 40}, IndexOf("Barn"))) << "pushed onto a taken cell";
    ASSERT_TRUE(manager->SpawnObstacleAtPositionWithGridCheck({30, 50, 34}, IndexOf("Barn")));
    EXPECT_EQ(Pooled("Barn"), 2u) << "the refused instance waited in its pool";

    // Every leg lands on the taken strip beyond the spawn area, while the bounds stay free.
    std::vector<game::Cell> strip;
    // Centres range from -70 to 70 in x, so the leg at +200 lands between 130 and 270. With one
    // more cell on each side the strip from 120 to 280 covers every leg block, and -100 to 100
    // does the same for z.
    for (int x = 120; x <= 280; ++x)
        for (int z = -100; z <= 100; ++z) strip.push_back({x, z});
    grid->UpdateGridForObject(blocker, strip);
    // With Stilts as the sole template, each attempt meets the same obstacle and the result does
    // not depend on the draw.
    manager->obstaclePrefabs = {stilts};
    manager->PrewarmPools();
    const std::size_t active = manager->activeObstacles.size();
    testsupport::LogCapture log;
    EXPECT_FALSE(manager->TrySpawnObstacle());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("Could not find a non-overlapping spawn position for obstacle after multiple attempts."));
    EXPECT_EQ(manager->activeObstacles.size(), active);
    for (const auto& ref : manager->prefabPools.at("Stilts")) EXPECT_FALSE(ref->activeSelf());
    // The Barn placed earlier and the strip are still registered. A refused attempt that left
    // cells behind would raise a count above 1.
    for (const auto& [cell, count] : grid->occupiedCellCounts) EXPECT_EQ(count, 1) << "no cell taken twice";
}

// A refill ends after its count of attempts whatever they found, and an empty pool is reported
// once per template and fill.
struct FillCase {
    const char* what;
    engine::Vector3 size;
    int weight;
    // Searched for inside each log line, so a part of the message is enough.
    const char* line;
    int lines;
};
// Takes Build and the scene from the other fixture and adds the case, so both kinds of failure run
// through the same test body.
class RefillEndTest : public ObstacleFieldTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RefillEndTest, EndsAfterItsAttempts) {
    const FillCase& c = GetParam();
    Build(0.0f, {playfieldtest::BoxTemplate("Box", c.size, c.weight)});
    // The ring between the areas measures 19200, so this density gives 14.5, which counts up to
    // 15. All 15 are missing at the start, more than the 10 that are tolerated, so a refill
    // begins.
    manager->obstacleDensity = 14.5f / 19200.0f;  // a target of 15
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    auto* blocker = world.engine.scene().CreateGameObject("Blocker");
    grid->UpdateGridForObject(blocker, {{0, 0}});
    testsupport::LogCapture log;
    manager->HandleSpawning();
    ASSERT_TRUE(manager->isSpawningGradually);
    int frames = 0;
    // The limit of 100 frames turns a refill that never ends into a failed check instead of a test
    // that hangs.
    while (manager->isSpawningGradually && frames < 100) {
        world.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 8) << "15 attempts, two a frame, then the end";
    int matching = 0;
    // The comparison yields true or false, which adds 1 or 0. An attempt without room is logged
    // each time, 15 in total, while a dry pool is mentioned once for the whole refill.
    for (const auto& l : log.lines) matching += l.text.find(c.line) != std::string::npos;
    EXPECT_EQ(matching, c.lines);
    EXPECT_TRUE(manager->activeObstacles.empty());
}

// The generated test names may hold letters, digits and underscores, so they are built from the
// weight and not from the descriptions, which contain spaces. A box of 300 reaches 150 from its
// centre and so covers the taken cell from anywhere in the spawn area.
INSTANTIATE_TEST_SUITE_P(
    DryOrFull, RefillEndTest,
    ::testing::Values(FillCase{"no instances", {1, 1, 1}, 0, "No available prefab in pool for Box.", 1},
                      FillCase{"no room", {300, 1, 300}, 5, "Could not find a non-overlapping spawn position", 15}),
    [](const auto& info) { return std::string(info.param.weight == 0 ? "NoInstances" : "NoRoom"); });

// The initial fill reports a dry pool once too, and no refill starts beside it.
TEST_F(ObstacleFieldTest, TheInitialFillRunsAloneAndReportsADryPoolOnce) {
    Build(0.0f, {playfieldtest::BoxTemplate("Crate", {1, 1, 1}, 40), playfieldtest::BoxTemplate("Ghost", {1, 1, 1}, 0)});
    testsupport::LogCapture log;
    world.Run(2.6);
    ASSERT_TRUE(manager->isSpawningInitially);
    // The target of 212 at two per frame needs 106 frames, so 120 are enough to see the end of the
    // fill. The check inside the loop has to hold in each of these frames.
    for (int i = 0; i < 120 && manager->isSpawningInitially; ++i) {
        EXPECT_FALSE(manager->isSpawningGradually);
        world.Frame();
    }
    EXPECT_FALSE(manager->isSpawningInitially);
    int dry = 0;
    for (const auto& l : log.lines) dry += l.text == "[ObstacleManager] No available prefab in pool for Ghost.";
    EXPECT_EQ(dry, 1);
}

// The limit is strict: with a target of 15, 5 active obstacles leave 10 missing and nothing
// starts, while 4 leave 11 and a refill does.
TEST_F(ObstacleFieldTest, RefillStartsOnlyWhenMoreThanTenAreMissing) {
    Build(0.0f, {playfieldtest::BoxTemplate("Crate", {1, 1, 1}, 20)});
    manager->obstacleDensity = 14.5f / 19200.0f;  // a target of 15
    manager->UpdateCachedAreas();
    manager->PrewarmPools();
    ASSERT_EQ(manager->TargetCount(), 15);
    while (manager->activeObstacles.size() < 5) manager->TrySpawnObstacle();
    manager->HandleSpawning();
    EXPECT_FALSE(manager->isSpawningGradually) << "10 missing: no refill";
    // Nothing has left the despawn area, so this must not remove anything, or the count below
    // would be more than 11.
    manager->HandleDespawning();
    engine::GameObject* first = manager->activeObstacles.front();
    // Carries out a despawn by hand: off the list, off the grid, switched off and back into its
    // pool. Leaving out a step would keep cells blocked or lose the instance for later use.
    manager->activeObstacles.erase(manager->activeObstacles.begin());
    grid->RemoveGridForObject(first);
    first->SetActive(false);
    manager->prefabPools["Crate"].push_back(first);
    manager->HandleSpawning();
    EXPECT_TRUE(manager->isSpawningGradually) << "11 missing: a refill for 11";
    // 11 attempts at two a frame fit well within 10 frames, and 4 + 11 gives the 15 expected
    // below.
    for (int i = 0; i < 10 && manager->isSpawningGradually; ++i) world.Frame();
    EXPECT_FALSE(manager->isSpawningGradually);
    EXPECT_EQ(manager->activeObstacles.size(), 15u);
}

TEST_F(ObstacleFieldTest, InitialFillRunsTwoPerFrameAndResetReplacesEveryInstance) {
    Build(0.0f, {playfieldtest::BoxTemplate("Crate", {1, 1, 1}, 40), playfieldtest::BoxTemplate("Bale", {2, 1, 3}, 40)});
    world.Frame();
    world.Run(2.5);
    // Two templates with a weight of 40 give 2 x 3 x 40 = 240 instances, more than the target of
    // 212, so the pools cannot limit the fill.
    ASSERT_EQ(manager->InstanceCount(), 240);
    const std::size_t objectsAfterPrewarm = world.engine.scene().ObjectCount();
    world.Run(2.0);  // 106 frames of filling, then upkeep
    // Attempts can fail when places are taken, and upkeep tolerates up to 10 missing, so 212 - 10
    // = 202 is about the least to expect. The number of instances is the upper limit.
    EXPECT_GE(manager->activeObstacles.size(), 200u);
    EXPECT_LE(manager->activeObstacles.size(), 240u);
    std::set<std::uint64_t> before;
    for (const auto& o : manager->activeObstacles) before.insert(o->GetInstanceID());

    manager->ResetObstacles();
    // Destroyed objects leave the scene when a frame is processed, so the object count is compared
    // after one has passed.
    world.Frame();
    EXPECT_EQ(manager->InstanceCount(), 240);
    EXPECT_EQ(world.engine.scene().ObjectCount(), objectsAfterPrewarm) << "old instances destroyed, new ones made";
    world.Run(2.0);
    EXPECT_GE(manager->activeObstacles.size(), 200u);
    for (const auto& o : manager->activeObstacles) {
        EXPECT_FALSE(before.contains(o->GetInstanceID()));
        EXPECT_TRUE(grid->objectGridMapping.contains(o->GetInstanceID()));
    }
    // Equal sizes mean that no record of an old instance stayed in the grid, where it would block
    // cells for good.
    EXPECT_EQ(grid->objectGridMapping.size(), manager->activeObstacles.size());
}

}  // namespace
