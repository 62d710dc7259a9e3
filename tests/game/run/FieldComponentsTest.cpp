#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlayerScaler.h"
#include "game/run/ShadowTrigger.h"
#include "game/run/TriggerScaler.h"
#include "game/playfield/FieldGeometry.h"
#include "game/playfield/MeshVisibilityTrigger.h"
#include "game/playfield/ObstacleManager.h"
#include "tests/game/run/RunTestScene.h"

using namespace game;
using engine::Vector3;

namespace {

bool Drawn(engine::GameObject& go) {
    for (engine::MeshRenderer* r : go.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!r->enabled()) return false;
    return true;
}

bool Hidden(engine::GameObject& go) {
    for (engine::MeshRenderer* r : go.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->enabled()) return false;
    return true;
}

void StartRun(RunTestScene& s) {
    s.PressStart();
    s.RunUntil(s.Now(), 2.65);
    ASSERT_TRUE(s.session().GetIsRunning());
}

void PlayAgain(RunTestScene& s) {
    s.Run(4.5);
    for (const char* again : {"GamePlayAgainButton", "ButtonOnPlayAgainClicked"})
        if (s.Shown(again)) s.ButtonNamed(again)->onClick.Invoke();
    s.Run(3.0);
}

// The first stretch holds a grow patch in the rig's way and a shrink patch beside it: a straight
// run rolls over the first and grows the egg by half a unit; laid in the way, the second shrinks it;
// each acts once, and play-again brings both back.
TEST(FieldZonesTest, GrowAndShrinkPatchesScaleTheEggInARun) {
    RunTestScene s;
    engine::GameObject* grow = s.Find("GrowPatch");
    engine::GameObject* shrink = s.Find("ShrinkPatch");
    ASSERT_TRUE(grow && shrink);
    ASSERT_NE(grow->GetComponent<TriggerScaler>(), nullptr);
    PlayerScaler& egg = *s.Find("Egg")->GetComponent<PlayerScaler>();
    egg.autoGrowthRate = 0.0f;
    egg.transform()->SetLocalScale(Vector3(1.5f));
    StartRun(s);
    for (int i = 0; i < 900 && grow->activeSelf() && s.session().GetIsRunning(); ++i) s.Frame();
    EXPECT_FALSE(grow->activeSelf()) << "the straight run rolls over it";
    s.Run(1.1);
    EXPECT_NEAR(egg.CurrentSize(), 2.0f, 1e-3f);
    ASSERT_TRUE(s.session().GetIsRunning()) << "rolling over a patch is no crash";

    engine::Transform* rig = s.Find("PlayerRig")->transform();
    shrink->transform()->SetPosition(rig->position() + rig->forward() * 2.5f);
    for (int i = 0; i < 120 && shrink->activeSelf(); ++i) s.Frame();
    EXPECT_FALSE(shrink->activeSelf());
    s.Run(1.1);
    EXPECT_NEAR(egg.CurrentSize(), 1.5f, 1e-3f);

    ASSERT_TRUE(s.EndRunOnObstacle());
    PlayAgain(s);
    EXPECT_TRUE(grow->activeSelf() && shrink->activeSelf()) << "back for the next run";
}

// The landmarks stand undrawn and without walls on the menu; a run brings the ones near the rig in
// (the barn at once, long before it is in the picture), leaves the far windmill out, and the
// way back to the menu takes them out again. The proximity box is what they answer: the rig is
// tagged as the player.
TEST(FieldZonesTest, LandmarksComeInOnlyNearTheRunningPlayer) {
    RunTestScene s;
    EXPECT_TRUE(s.Find("PlayerRig")->CompareTag("Player"));
    engine::GameObject* barn = s.Find("LandmarkBarn");
    engine::GameObject* windmill = s.Find("LandmarkWindmill");
    ASSERT_TRUE(barn && windmill);
    ASSERT_NE(barn->GetComponentInChildren<ShadowTrigger>(), nullptr);
    auto* walls = barn->transform()->Find("Walls")->gameObject()->GetComponent<engine::BoxCollider>();
    s.Run(1.0);
    EXPECT_TRUE(Hidden(*barn));
    EXPECT_FALSE(walls->enabled());

    StartRun(s);
    EXPECT_TRUE(Drawn(*barn));
    EXPECT_TRUE(walls->enabled()) << "the barn is solid while near";
    EXPECT_TRUE(Hidden(*windmill)) << "too far yet";

    ASSERT_TRUE(s.EndRunOnObstacle());
    PlayAgain(s);
    EXPECT_TRUE(Hidden(*barn));
    EXPECT_FALSE(walls->enabled());
}

// In a real run the starting nest hides itself once the follow camera has left it behind: the menu
// camera, whose picture is hidden during the run, no longer counts as seeing it.
TEST(FieldZonesTest, StartingObjectHidesOnceTheRunHasLeftIt) {
    RunTestScene s;
    engine::GameObject* start = s.session().startingObject.get();
    ASSERT_NE(start, nullptr);
    engine::Camera* menuCamera = s.Find("MenuCamera")->GetComponent<engine::Camera>();
    EXPECT_TRUE(menuCamera->isActiveAndEnabled()) << "the menu shows its picture";
    StartRun(s);
    EXPECT_FALSE(menuCamera->isActiveAndEnabled()) << "its picture is hidden during the run";
    engine::Transform* rig = s.Find("PlayerRig")->transform();
    for (int i = 0; i < 1200 && start->activeSelf() && s.session().GetIsRunning(); ++i) s.Frame();
    EXPECT_FALSE(start->activeSelf()) << "still shown with the rig at z " << rig->position().z;
    EXPECT_GT(rig->position().z, 12.0f) << "hidden only once out of the follow camera's picture";

    ASSERT_TRUE(s.EndRunOnObstacle());
    PlayAgain(s);
    EXPECT_TRUE(menuCamera->isActiveAndEnabled());
    EXPECT_TRUE(start->activeSelf()) << "play-again brings it back";
}

// The rig's visibility box: an obstacle that falls behind the view is hidden, one that comes
// back is shown; and nothing the follow camera's picture holds is ever hidden.
TEST(FieldZonesTest, ObstaclesLeftBehindAreHiddenAndNothingInViewIs) {
    RunTestScene s;
    StartRun(s);
    engine::GameObject* box = s.Find("ObstacleVisibilityBox");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetComponent<MeshVisibilityTrigger>(), nullptr);
    engine::Transform* rig = s.Find("PlayerRig")->transform();

    // One the follow camera shows, out of the start's safe zone.
    s.Run(2.0);
    const engine::Camera* camera = s.Find("MainCamera")->GetComponent<engine::Camera>();
    const GroundRect shown = FieldGeometry::WorldGroundRect(camera, 0.0f);
    engine::GameObject* obstacle = nullptr;
    for (const auto& o : ObstacleManager::Instance->activeObstacles) {
        if (!o || !o->activeSelf() || !o->GetComponent<engine::Collider>() || o->name().find("Patch") != std::string::npos)
            continue;
        const Vector3 p = o->transform()->position();
        if (shown.Contains(p.x, p.z)) obstacle = o.get();
    }
    ASSERT_NE(obstacle, nullptr);
    const Vector3 home = obstacle->transform()->position();
    obstacle->transform()->SetPosition(rig->position() - rig->forward() * 45.0f);
    s.Frame();
    s.Frame();
    EXPECT_TRUE(Hidden(*obstacle)) << "45 units behind the rig";
    obstacle->transform()->SetPosition(home);
    s.Frame();
    s.Frame();
    EXPECT_TRUE(Drawn(*obstacle)) << "back in the field ahead";

    for (int second = 0; second < 6 && s.session().GetIsRunning(); ++second) {
        s.Run(1.0);
        const GroundRect view = FieldGeometry::WorldGroundRect(camera, 0.0f);
        int inView = 0;
        for (const auto& o : ObstacleManager::Instance->activeObstacles) {
            if (!o || !o->activeSelf()) continue;
            const Vector3 p = o->transform()->position();
            if (!view.Contains(p.x, p.z)) continue;
            ++inView;
            EXPECT_TRUE(Drawn(*o)) << o->name() << " at " << p.x << ", " << p.z;
        }
        EXPECT_GT(inView, 0);
    }
}

}  // namespace
