#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PlayfieldFixture.h"
#include "game/playfield/ObstacleManager.h"
#include "game/playfield/ScorePowerupSpawner.h"
#include "game/playfield/TrackableGridObject.h"
#include "game/scene/Playfield.h"
#include "tests/support/LogCapture.h"

namespace {

// Ten minutes of a run over the farmyard field as the game scene builds it: the rig weaves forward at 12 units a second and
// the camera follows it from 20 units back at 45 degrees.
TEST(FieldSoakTest, TenMinutesKeepPoolsWholeAndTheGridExact) {
    playfieldtest::PlayfieldScene world;
    game::GridManager* grid = nullptr;
    game::ObstacleManager* field = nullptr;
    game::ScorePowerupSpawner* pickups = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* startingObjects = nullptr;
    world.engine.LoadScene([&](engine::Scene& s) {
        camera = playfieldtest::AddRunCamera(s);
        game::PlayfieldRefs refs;
        game::PlayfieldOptions options;
        options.gameplayCamera = camera;
        game::BuildPlayfield(s, options, refs);
        grid = refs.grid;
        field = refs.obstacleManager;
        pickups = refs.scorePowerupSpawner;
        startingObjects = refs.startingObjects->gameObject();
    });
    testsupport::LogCapture log;
    engine::Vector3 rig(0.0f);
    float yaw = 0.0f;
    auto moveRig = [&](double t) {
        const float dt = 1.0f / 60.0f;
        yaw = 50.0f * std::sin(static_cast<float>(t) * 0.15f) + 20.0f * std::sin(static_cast<float>(t) * 0.6f);
        rig += engine::Quat::Euler(0, yaw, 0) * engine::Vector3(0, 0, 12.0f * dt);
        const engine::Quaternion heading = engine::Quat::Euler(0, yaw, 0);
        const float d = 20.0f * 0.70710678f;
        camera->transform()->SetPositionAndRotation(rig + heading * engine::Vector3(0, d, -d),
                                                    engine::Quat::Euler(45, yaw, 0));
    };

    world.Run(2.6);  // the field's delayed start builds the pools
    const int instances = field->InstanceCount();
    ASSERT_EQ(instances, 468);
    pickups->StartSpawningWithDelay(2.0f);
    const std::size_t objects = world.engine.scene().ObjectCount();
    const int target = field->TargetCount();
    EXPECT_GT(target, 100);
    EXPECT_LT(target, instances / 2) << "pools well above the field's target at the run camera";

    int lowestFill = instances;
    std::size_t mostActive = 0, pickupsSeen = 0;
    const int frames = 10 * 60 * 60;
    for (int frame = 1; frame <= frames; ++frame) {
        moveRig(frame / 60.0);
        world.Frame();
        if (frame % 60 != 0) continue;

        std::size_t pooled = 0;
        for (const auto& [key, pool] : field->prefabPools)
            for (const auto& o : pool) {
                ASSERT_TRUE(o);
                EXPECT_FALSE(o->activeSelf());
                ++pooled;
            }
        ASSERT_EQ(static_cast<int>(field->activeObstacles.size() + pooled), instances) << "second " << frame / 60;
        ASSERT_EQ(world.engine.scene().ObjectCount(), objects) << "nothing made or destroyed after prewarm";

        std::set<std::uint64_t> active;
        for (const auto& o : field->activeObstacles) {
            ASSERT_TRUE(o && o->activeInHierarchy());
            active.insert(o->GetInstanceID());
        }
        for (const auto& p : pickups->activePowerups) active.insert(p->GetInstanceID());
        for (engine::Transform* fixed : startingObjects->transform()->children())
            if (fixed->gameObject()->GetComponent<game::TrackableGridObject>()) active.insert(fixed->gameObject()->GetInstanceID());
        std::set<std::uint64_t> registered;
        for (const auto& [id, cells] : grid->objectGridMapping) registered.insert(id);
        ASSERT_EQ(registered, active) << "the grid holds exactly the active obstacles, pick-ups and fixed pieces";
        mostActive = std::max(mostActive, field->activeObstacles.size());
        pickupsSeen = std::max(pickupsSeen, pickups->activePowerups.size());

        if (frame / 60 >= 20) {
            int inside = 0;
            for (const auto& o : field->activeObstacles)
                inside += field->IsPointInsideOrientedRect(o->transform()->position(), field->cachedSpawnAreaLocal);
            lowestFill = std::min(lowestFill, inside);
        }
        if (frame % 1800 == 0) {
            std::size_t counted = 0;
            for (const auto& [id, cells] : grid->objectGridMapping) counted += cells.size();
            std::size_t summed = 0;
            for (const auto& [cell, n] : grid->occupiedCellCounts) summed += static_cast<std::size_t>(n);
            EXPECT_EQ(counted, summed);
        }
    }
    EXPECT_GT(lowestFill, target * 3 / 4) << "the field stays filled while the camera moves on";
    EXPECT_LT(static_cast<int>(mostActive), instances) << "pools never ran dry";
    EXPECT_FALSE(log.Contains("No available prefab in pool"));
    EXPECT_FALSE(log.Contains("Obstacle pools hold"));
    EXPECT_GT(pickupsSeen, 0u) << "yolk appears on the way";
    std::cout << "target " << target << ", most active " << mostActive << ", lowest fill " << lowestFill << "\n";
}

}  // namespace
