/*
 * Loads a complete playfield with a run camera and then plays five seconds of it, to show that its
 * pieces are joined up. The load callback hands the options to BuildPlayfield, which fills refs,
 * and the checks read the result through those pointers: the wiring straight after loading, the
 * pools, starting objects and obstacles once time has passed.
 */
#include <gtest/gtest.h>

#include "PlayfieldFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/playfield/TrackableGridObject.h"
#include "game/scene/FarmParts.h"
#include "game/scene/Playfield.h"

namespace {

TEST(PlayfieldSceneTest, BuildWiresTheFieldMenuPiecesAndStartingObjects) {
    playfieldtest::PlayfieldScene world;
    game::PlayfieldRefs refs;
    int scoreHooks = 0;
    world.engine.LoadScene([&](engine::Scene& s) {
        game::PlayfieldOptions options;
        options.gameplayCamera = playfieldtest::AddRunCamera(s);
        // The hook counts into scoreHooks, which is declared outside the load callback so that
        // calls made in later frames still reach a live counter.
        options.addTriggerScore = [&](engine::GameObject& pickup) {
            ++scoreHooks;
            EXPECT_EQ(pickup.name(), "Yolk");
        };
        game::BuildPlayfield(s, options, refs);
    });
    ASSERT_TRUE(refs.grid && refs.obstacleManager && refs.scorePowerupSpawner && refs.objectStateManager &&
                refs.startingObjects && refs.childReactivationManager);
    EXPECT_EQ(refs.startingObjects->gameObject(), refs.childReactivationManager->gameObject());
    EXPECT_EQ(refs.objectStateManager->scaleControllers.size(), 3u);
    EXPECT_EQ(refs.objectStateManager->activeControllers.size(), 1u);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Obstacle"), game::FarmParts::kObstacleLayer);

    world.Run(5.0);
    // Every pooled yolk gets its scoring trigger, and so does the template's prototype.
    EXPECT_EQ(scoreHooks, refs.scorePowerupSpawner->scorePoolSize + 1);
    auto* yolk = refs.scorePowerupSpawner->scorePool.front().get();
    auto* trigger = yolk->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(yolk->layer(), game::FarmParts::kPickupLayer);

    // The starting objects reserve their cells, so the first fill keeps off them.
    int tracked = 0;
    // Children without a TrackableGridObject are passed over, so the loop also counts the ones it
    // checked; without that count a scene in which nothing is tracked would pass.
    for (engine::Transform* child : refs.startingObjects->transform()->children())
        if (child->gameObject()->GetComponent<game::TrackableGridObject>()) {
            ++tracked;
            EXPECT_TRUE(refs.grid->objectGridMapping.contains(child->gameObject()->GetInstanceID())) << child->gameObject()->name();
        }
    EXPECT_EQ(tracked, 6);
    EXPECT_GT(refs.obstacleManager->activeObstacles.size(), 100u);
    for (const auto& o : refs.obstacleManager->activeObstacles) {
        EXPECT_EQ(o->layer(), game::FarmParts::kObstacleLayer);
        EXPECT_NE(o->GetComponent<engine::Collider>(), nullptr) << o->name();
    }
}

}  // namespace
