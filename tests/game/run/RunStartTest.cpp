#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/physics/MeshCollider.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlaneMovement.h"
#include "game/run/PlayerCollisionHandler.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/run/SwipeTutorialManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CircularCameraMovement.h"
#include "game/ui/PauseMenuManager.h"
#include "tests/game/run/RunTestScene.h"

using namespace game;

namespace {

struct RunState {
    bool moving;
    float speed;
    bool steering;
    bool running;
    bool collider;
};

RunState Read(RunTestScene& s) {
    auto* plane = s.Find("PlayerRig")->GetComponent<PlaneMovement>();
    auto* steer = s.Find("PlayerRig")->GetComponent<SmoothSwipeRotation>();
    auto* collider = s.Find("EggBody")->GetComponent<engine::MeshCollider>();
    return {plane->enabled(), plane->speed, steer->enabled(), s.session().GetIsRunning(), collider->enabled()};
}

// The run start, frame by frame: speed 3 from 0.6 s, the starting speed with steering from
// 1.6 s, the score, timer and collider from 2.6 s.
TEST(RunStartTest, TimelineOfTheRunStart) {
    RunTestScene s;
    ASSERT_TRUE(s.Shown("StartButton"));
    EXPECT_EQ(PauseMenuManager::Instance->currentState, PauseMenuManager::PauseMenuState::MainMenu);
    s.PressStart();
    const double t0 = s.Now();
    EXPECT_FALSE(s.Shown("StartButton"));
    EXPECT_EQ(PauseMenuManager::Instance->currentState, PauseMenuManager::PauseMenuState::None);

    struct Step {
        double at;
        RunState expected;
    };
    const Step steps[] = {
        {0.58, {false, 12.0f, false, false, false}},
        {0.62, {true, 3.0f, false, false, false}},
        {1.58, {true, 3.0f, false, false, false}},
        {1.62, {true, 8.0f, true, false, false}},
        {2.58, {true, 8.0f, true, false, false}},
        {2.62, {true, 8.0f, true, true, true}},
    };
    for (const Step& step : steps) {
        s.RunUntil(t0, step.at);
        const RunState r = Read(s);
        EXPECT_EQ(r.moving, step.expected.moving) << "at " << step.at;
        EXPECT_FLOAT_EQ(r.speed, step.expected.speed) << "at " << step.at;
        EXPECT_EQ(r.steering, step.expected.steering) << "at " << step.at;
        EXPECT_EQ(r.running, step.expected.running) << "at " << step.at;
        EXPECT_EQ(r.collider, step.expected.collider) << "at " << step.at;
        if (step.at > 1.6) {
            EXPECT_EQ(PauseMenuManager::Instance->currentState, PauseMenuManager::PauseMenuState::Gameplay);
        }
        EXPECT_EQ(s.EventCount("game_started"), step.at > 2.6 ? 1 : 0) << "at " << step.at;
    }
    EXPECT_TRUE(s.Shown("ScorePanel"));
    EXPECT_FALSE(s.Shown("AllMenuObjects")) << "the menu group hides at 0.6 s";
    EXPECT_TRUE(CameraFollow::Instance->gameStarted);
    // 3 units from 0.6 to 1.6 s and 8 from 1.6 to 2.6 s.
    EXPECT_NEAR(s.Find("PlayerRig")->transform()->position().z, 11.0f, 0.2f);
    s.Run(1.0);
    EXPECT_NEAR(s.session().GetTimeSurvived(), 1.0f, 0.05f);
}

// A pause from the pause button at 1.8 s, held for 2 s, moves every pending step by 2 s.
TEST(RunStartTest, APauseShiftsThePendingSteps) {
    RunTestScene s;
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 1.8);
    ASSERT_TRUE(s.Shown("PauseButton"));
    s.ButtonNamed("PauseButton")->onClick.Invoke();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const float z = s.Find("PlayerRig")->transform()->position().z;
    s.engine.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(s.Find("PlayerRig")->transform()->position().z, z) << "the rig stands still while paused";
    EXPECT_FALSE(s.session().GetIsRunning());
    s.ButtonNamed("ResumeButton")->onClick.Invoke();
    // Scaled time did not run during the pause: the score start is still 0.8 s away.
    s.engine.RunSeconds(0.78);
    EXPECT_FALSE(s.session().GetIsRunning());
    s.engine.RunSeconds(0.05);
    EXPECT_TRUE(s.session().GetIsRunning());
}

// The first run's hint freezes the game when it opens; the score start due in the same frame
// has run before it, so the run is already counting when the hint waits for its tap.
TEST(RunStartTest, TutorialFreezesAfterTheScoreStartAndATapGoesOn) {
    RunTestScene s(/*tutorialSeen=*/false);
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 2.7);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "the hint froze the game";
    EXPECT_NEAR(s.Now() - t0, 2.6, 0.05);
    EXPECT_TRUE(s.Shown("SwipeTutorialPanel"));
    EXPECT_TRUE(s.session().GetIsRunning());
    EXPECT_TRUE(s.Find("EggBody")->GetComponent<engine::MeshCollider>()->enabled());
    s.engine.RunSeconds(1.0);
    engine::Input::TouchDown(engine::Vector2(270, 480));
    s.Frame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(s.Shown("SwipeTutorialPanel"));
    engine::Input::TouchUp(engine::Vector2(270, 480));
    s.Frame();
}

// Even when rounding makes the hint fall due first in the frame, the score start goes first.
TEST(RunStartTest, TutorialCallDueFirstStillRunsTheScoreStartFirst) {
    RunTestScene s(/*tutorialSeen=*/false);
    GameSessionManager& g = s.session();
    g.Invoke("WaitAndStartMovement", 5.0f);
    ASSERT_TRUE(g.IsInvoking("WaitAndStartMovement"));
    g.CallTutorial();
    EXPECT_TRUE(g.GetIsRunning()) << "the pending score start ran before the hint";
    EXPECT_FALSE(g.IsInvoking("WaitAndStartMovement")) << "and only once";
    EXPECT_EQ(s.EventCount("game_started"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST(RunStartTest, NoCollisionEndsTheRunBeforeTheScoreStart) {
    RunTestScene s;
    s.PressStart();
    const double t0 = s.Now();
    // A wall wide and long enough to hold the egg all through the run start.
    engine::GameObject* wall = s.PlaceObstacleAhead(0.0f, 8.0f);
    wall->GetComponent<engine::BoxCollider>()->SetSize(engine::Vector3(8, 4, 60));
    s.RunUntil(t0, 2.58);
    EXPECT_FALSE(s.Find("EggBody")->GetComponent<PlayerCollisionHandler>()->hasCollided);
    EXPECT_EQ(s.EventCount("game_ended"), 0);
    s.RunUntil(t0, 2.7);
    EXPECT_TRUE(s.Find("EggBody")->GetComponent<PlayerCollisionHandler>()->hasCollided) << "from 2.6 s it counts";
    EXPECT_FALSE(s.session().GetIsRunning());
    EXPECT_EQ(s.EventCount("game_ended"), 1);
}

TEST(RunStartTest, MenuCameraGoesBackThenToTheTopViewAndTheFollowCameraGlides) {
    RunTestScene s;
    CircularCameraMovement& menu = *CircularCameraMovement::Instance;
    const engine::Vector3 menuStart = menu.transform()->position();
    menu.ForceIdleRotation();
    s.Run(3.0);
    ASSERT_GT(glm::length(menu.transform()->position() - menuStart), 0.001f) << "idle rotation moved it";
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 0.55);
    EXPECT_LT(glm::length(menu.transform()->position() - menuStart), 0.01f) << "back at its start pose";
    s.RunUntil(t0, 0.62);
    EXPECT_FLOAT_EQ(menu.verticalAngleRadians(), CircularCameraMovement::kTopViewAngle);

    CameraFollow& follow = *CameraFollow::Instance;
    s.RunUntil(t0, 1.15);
    EXPECT_TRUE(follow.initialTransitionComplete);
    s.Run(1.0);
    engine::Transform* cam = follow.transform();
    engine::Transform* rig = s.Find("PlayerRig")->transform();
    const engine::Vector3 offset = cam->position() - rig->position();
    EXPECT_NEAR(offset.y, 14.142f, 0.2f);
    // The offset is taken when the glide ends, against where the rig has got to by then.
    EXPECT_LT(offset.z, -14.5f) << "behind the rig";
    EXPECT_GT(offset.z, -17.0f);
}

}  // namespace

namespace {

// On the real scene: no steering before 1.6 s; then a drag of 100 px turns the rig 7 degrees.
TEST(RunStartTest, SteeringStartsWithTheStartingSpeed) {
    RunTestScene s;
    SmoothSwipeRotation& steer = *s.Find("PlayerRig")->GetComponent<SmoothSwipeRotation>();
    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 1.0);
    const float before = steer.targetYRotation;
    engine::Input::TouchDown(engine::Vector2(100, 300));
    s.Frame();
    engine::Input::TouchMove(engine::Vector2(300, 300));
    s.Frame();
    EXPECT_FLOAT_EQ(steer.targetYRotation, before) << "steering is off before 1.6 s";
    s.RunUntil(t0, 1.7);
    EXPECT_FLOAT_EQ(steer.targetYRotation, before) << "the finger held since before 1.6 s is only recorded";
    engine::Input::TouchMove(engine::Vector2(400, 300));
    s.Frame();
    EXPECT_NEAR(steer.targetYRotation, before + 7.0f, 1e-4f) << "100 px from where steering found the finger";
    engine::Input::TouchUp(engine::Vector2(450, 300));
    s.Frame();
}

}  // namespace
