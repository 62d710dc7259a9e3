/*
 * Checks when pick-ups appear, where they are placed and how their instances are reused. SetUp
 * runs one frame so that the spawner has its pool, bounds and areas, and the tests then either let
 * time pass for the schedule or call a placement directly. A pick-up counts as being in the field
 * while it is in the active list, is switched on and has its cells in the grid, and the tests
 * compare these three with each other after placing, collecting, despawning and resetting.
 */
#include <gtest/gtest.h>

#include "PlayfieldFixture.h"
#include "game/playfield/ScorePowerupSpawner.h"

using game::GroundRect;
using game::ScorePowerupSpawner;

namespace {

class PickupSpawnerTest : public ::testing::Test {
protected:
    // The camera and the template are assigned inside the load step, before the first frame,
    // because the start that runs in that frame already builds the pool and the areas from them.
    void SetUp() override {
        world.engine.LoadScene([&](engine::Scene& s) {
            grid = s.CreateGameObject("Grid")->AddComponent<game::GridManager>();
            camera = playfieldtest::AddRunCamera(s);
            spawner = s.CreateGameObject("ScorePowerupSpawner")->AddComponent<ScorePowerupSpawner>();
            spawner->cameraRef = camera;
            spawner->scorePowerupPrefab = playfieldtest::BoxTemplate("Yolk", {0.8f, 0.8f, 0.8f}, 1, false);
        });
        world.Frame();  // start: the pool, the template bounds and the areas
    }
    std::size_t Active() const { return spawner->activePowerups.size(); }
    playfieldtest::PlayfieldScene world;
    game::GridManager* grid = nullptr;
    engine::Camera* camera = nullptr;
    ScorePowerupSpawner* spawner = nullptr;
};

// The delay of 2 seconds and one interval of 10 put the first try at 12, the second at 22 and the
// third at 32 of unpaused time. Each is bracketed by a look 0.1 before and 0.1 after.
TEST_F(PickupSpawnerTest, FirstTryTwelveSecondsAfterTheDelayedStartThenEveryTen) {
    ASSERT_EQ(spawner->scorePool.size(), 50u);
    spawner->StartSpawningWithDelay(2.0f);
    world.Run(11.9);
    EXPECT_EQ(Active(), 0u);
    world.Run(0.2);
    EXPECT_EQ(Active(), 1u);
    world.Run(9.8);
    EXPECT_EQ(Active(), 1u);
    world.Run(0.2);
    EXPECT_EQ(Active(), 2u);
    // A pause holds the schedule: 30 paused seconds move the next try by 30.
    engine::Time::SetTimeScale(0.0f);
    world.Run(30.0);
    engine::Time::SetTimeScale(1.0f);
    world.Run(9.8);
    EXPECT_EQ(Active(), 2u);
    world.Run(0.2);
    EXPECT_EQ(Active(), 3u);
    // Disabling cancels the schedule; the pick-ups in the field stay.
    spawner->SetEnabled(false);
    world.Run(40.0);
    EXPECT_EQ(Active(), 3u);
    EXPECT_FALSE(spawner->IsInvoking());
    spawner->SetEnabled(true);
    world.Run(20.0);
    EXPECT_EQ(Active(), 3u) << "enabling again does not restart it";
}

TEST_F(PickupSpawnerTest, DisableBeforeTheDelayedStartCancelsIt) {
    spawner->StartSpawningWithDelay(2.0f);
    world.Run(1.0);
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    // Long enough for a surviving start, whose first try would come 12 seconds after the call.
    world.Run(30.0);
    EXPECT_EQ(Active(), 0u);
    // Starting twice leaves one schedule.
    spawner->StartSpawning();
    spawner->StartSpawning();
    // Two schedules running side by side would have placed two pick-ups by now.
    world.Run(10.1);
    EXPECT_EQ(Active(), 1u);
}

TEST_F(PickupSpawnerTest, PlacementsKeepOutOfTheInnerAreaAndRegisterTheirCells) {
    for (int i = 0; i < 30; ++i) spawner->SpawnPowerupWithGridCheck();
    // Some placements may be refused for lack of a free spot, so the test asks for more than 20 of
    // 30.
    ASSERT_GT(Active(), 20u);
    const GroundRect inner = spawner->GetCameraGroundBounds(spawner->visibleAreaOffset);
    for (const auto& p : spawner->activePowerups) {
        const engine::Vector3 pos = p->transform()->position();
        EXPECT_EQ(pos.y, 0.0f);
        // Contains leaves out the maximum edges, but a random position may be exactly on one, so
        // these are accepted separately. The next check excuses the minimum edges of the inner
        // area for the opposite reason.
        EXPECT_TRUE(spawner->cachedSpawnArea.Contains(pos.x, pos.z) || pos.x == spawner->cachedSpawnArea.xMax() ||
                    pos.z == spawner->cachedSpawnArea.zMax());
        EXPECT_FALSE(inner.Contains(pos.x, pos.z) && pos.x != inner.xMin && pos.z != inner.zMin);
        EXPECT_TRUE(grid->objectGridMapping.contains(p->GetInstanceID()));
    }
    EXPECT_EQ(grid->objectGridMapping.size(), Active());
}

TEST_F(PickupSpawnerTest, ACollectedPickupLeavesTheListAndTheGridAndIsReusedFirst) {
    spawner->SpawnPowerupWithGridCheck();
    spawner->SpawnPowerupWithGridCheck();
    ASSERT_EQ(Active(), 2u);
    engine::GameObject* first = spawner->activePowerups.front();
    ASSERT_EQ(first, spawner->scorePool.front().get());
    // What the pick-up's trigger does when the egg touches it.
    spawner->RemoveFromActive(first);
    first->SetActive(false);
    EXPECT_EQ(Active(), 1u);
    EXPECT_FALSE(grid->objectGridMapping.contains(first->GetInstanceID()));
    spawner->RemoveFromActive(first);  // not listed any more: nothing happens
    EXPECT_EQ(Active(), 1u);
    spawner->SpawnPowerupWithGridCheck();
    ASSERT_EQ(Active(), 2u);
    EXPECT_EQ(spawner->activePowerups.back().get(), first) << "the first inactive instance in pool order";
    EXPECT_TRUE(grid->objectGridMapping.contains(first->GetInstanceID()));
}

TEST_F(PickupSpawnerTest, AFullPoolSkipsPlacements) {
    spawner->safeZoneRadius = 0.0f;
    // Refused placements use up tries, so up to 200 are allowed for filling all 50. Without a safe
    // zone there is more room to find spots.
    for (int i = 0; i < 200 && Active() < 50; ++i) spawner->SpawnPowerupWithGridCheck();
    ASSERT_EQ(Active(), 50u);
    // The pool does not grow: with no inactive instance left, the call ends without placing
    // anything.
    spawner->SpawnPowerupWithGridCheck();
    EXPECT_EQ(Active(), 50u);
}

TEST_F(PickupSpawnerTest, DespawnKeepsMinimumEdgesAndDropsMaximumEdges) {
    for (int i = 0; i < 4; ++i) spawner->SpawnPowerupWithGridCheck();
    ASSERT_EQ(Active(), 4u);
    spawner->cachedDespawnArea = GroundRect{-10, -20, 20, 40};
    const engine::Vector3 places[] = {{-10, 0, 0}, {0, 0, -20}, {10, 0, 0}, {0, 0, 20}};
    // Pointers are gathered before the despawn check, because the active list shrinks during it
    // and its positions would no longer match the places.
    std::vector<engine::GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(spawner->activePowerups[static_cast<std::size_t>(i)]);
        items.back()->transform()->SetPosition(places[i]);
    }
    // The four were moved by hand, so the grid still holds the cells of their first placement.
    // They are released through the object, not through its current position.
    spawner->CheckDespawnPowerups();
    EXPECT_TRUE(items[0]->activeSelf());
    EXPECT_TRUE(items[1]->activeSelf());
    EXPECT_FALSE(items[2]->activeSelf());
    EXPECT_FALSE(items[3]->activeSelf());
    EXPECT_EQ(Active(), 2u);
    EXPECT_EQ(grid->objectGridMapping.size(), 2u);
}

TEST_F(PickupSpawnerTest, ResetClearsTheFieldAndReplacesThePool) {
    for (int i = 0; i < 5; ++i) spawner->SpawnPowerupWithGridCheck();
    // The copy keeps references to the old instances, which turn empty once these are destroyed.
    // That takes until the next frame, so one is run before the check.
    std::vector<engine::Ref<engine::GameObject>> old = spawner->scorePool;
    spawner->ResetPowerups();
    EXPECT_EQ(Active(), 0u);
    EXPECT_TRUE(grid->objectGridMapping.empty());
    ASSERT_EQ(spawner->scorePool.size(), 50u);
    world.Frame();
    for (const auto& o : old) EXPECT_FALSE(o) << "old instances are destroyed";
    for (const auto& o : spawner->scorePool) EXPECT_FALSE(o->activeSelf());
}

TEST_F(PickupSpawnerTest, ATemplateWithoutRenderersTakesTheCellOfItsPosition) {
    spawner->scorePowerupPrefab = engine::Prefab("Bare", [](engine::Scene& s, engine::Transform* parent) {
        return s.CreateGameObject("Bare", parent);
    });
    // The bounds were cached at the start for the first template and have to be measured again
    // after the exchange.
    spawner->prefabBoundsCache = spawner->GetPrefabBounds(spawner->scorePowerupPrefab);
    EXPECT_EQ(spawner->prefabBoundsCache.extents, engine::Vector3(0.0f));
    grid->occupancyPadding = 1;
    const auto cells = spawner->GetCandidateGridCells(spawner->scorePowerupPrefab, {10.5f, 0, -3.5f});
    EXPECT_EQ(cells.size(), 9u);
    // A padding of 1 gives 3 x 3 cells, and index 4 is the middle one. Coordinates are rounded
    // down, so -3.5 belongs to cell -4 and not -3.
    EXPECT_EQ(cells[4], (game::Cell{10, -4}));
}

}  // namespace
