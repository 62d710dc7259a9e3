/*
 * Runs GameDifficultyManager through simulated time and checks its level, its speed and density
 * factors and the caps on them. The fixture loads a scene with that one component and steps a
 * frame; a test then changes settings, calls StartDifficultyUpdate, runs frames and reads the
 * public fields.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/run/GameDifficultyManager.h"

using namespace game;

namespace {

class DifficultyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.LoadScene([this](engine::Scene& s) {
            difficulty = s.CreateGameObject("Difficulty")->AddComponent<GameDifficultyManager>();
        });
        engine.Step(1.0 / 60);
    }
    // Frames of 1/60 s, as the game runs them.
    void Run(double seconds) { engine.RunSeconds(seconds); }
    engine::Engine engine;
    // Points into the scene that the engine has loaded; the fixture does not own it.
    GameDifficultyManager* difficulty = nullptr;
};

TEST_F(DifficultyTest, DefaultsKeepBothFactorsAtOneWhileTheLevelRises) {
    difficulty->StartDifficultyUpdate();
    // The two runs bracket the default interval of 120 s: still level 1 at 119.9 s, level 2 at
    // 120.1 s.
    Run(119.9);
    EXPECT_EQ(difficulty->currentLevel, 1);
    Run(0.2);
    EXPECT_EQ(difficulty->currentLevel, 2);
    EXPECT_FLOAT_EQ(difficulty->planeSpeedMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(difficulty->obstacleDensityMultiplier, 1.0f);
    // The caps rise with the level even while the factors stay at 1: speed from 1.5 to 2.0,
    // density from 1.1 to 1.2.
    EXPECT_FLOAT_EQ(difficulty->planeSpeedMaxMultiplier, 2.0f);
    EXPECT_NEAR(difficulty->obstacleDensityMaxMultiplier, 1.2f, 1e-6);
}

TEST_F(DifficultyTest, SpeedFactorClimbsInStepsToItsCapAndOnAfterALevelRise) {
    difficulty->staticPlaneSpeed = false;
    difficulty->StartDifficultyUpdate();
    EXPECT_FLOAT_EQ(difficulty->planeSpeedMaxMultiplier, 1.5f);
    // Each 0.1 s step takes 6 or 7 frames of float time, so the overshoot is lost: slower than nominal.
    Run(5.0);
    EXPECT_GT(difficulty->planeSpeedMultiplier, 1.4f);
    EXPECT_LT(difficulty->planeSpeedMultiplier, 1.5f);
    Run(10.0);
    EXPECT_FLOAT_EQ(difficulty->planeSpeedMultiplier, 1.5f);
    const float timerAtCap = difficulty->planeSpeedTimer;
    Run(10.0);
    EXPECT_EQ(difficulty->planeSpeedTimer, timerAtCap) << "the timer stands still at the cap";
    // Level 2 lifts the cap from 1.5 to 2.0, which gives the halted factor room to climb again.
    difficulty->IncreaseLevel();
    Run(10.0);
    EXPECT_FLOAT_EQ(difficulty->planeSpeedMultiplier, 2.0f);
}

TEST_F(DifficultyTest, PauseFreezesEverythingAndResetReturnsToLevelOne) {
    difficulty->staticObstacleDensity = false;
    difficulty->StartDifficultyUpdate();
    Run(1.0);
    const float density = difficulty->obstacleDensityMultiplier, level = difficulty->levelTimer;
    engine::Time::SetTimeScale(0.0f);
    // Longer than the 120 s level interval, so a timer that ignored the time scale would show. The
    // comparisons are exact because nothing may move at all.
    Run(200.0);
    EXPECT_EQ(difficulty->obstacleDensityMultiplier, density);
    EXPECT_EQ(difficulty->levelTimer, level);
    // The time scale is global; left at zero, it would make the idle check at the end pass without
    // proving anything.
    engine::Time::SetTimeScale(1.0f);
    difficulty->currentLevel = 5;
    difficulty->ResetDifficulty();
    EXPECT_EQ(difficulty->currentLevel, 1);
    EXPECT_FALSE(difficulty->difficultyUpdateActive);
    EXPECT_FLOAT_EQ(difficulty->obstacleDensityMultiplier, 1.0f);
    EXPECT_NEAR(difficulty->obstacleDensityMaxMultiplier, 1.1f, 1e-6);
    Run(1.0);
    EXPECT_FLOAT_EQ(difficulty->obstacleDensityMultiplier, 1.0f) << "idle after a reset";
}

TEST_F(DifficultyTest, ZeroIntervalSwitchesLevelsOff) {
    difficulty->levelIncreaseInterval = 0.0f;
    difficulty->StartDifficultyUpdate();
    // Two and a half default intervals pass, yet the level and its speed cap of 1.5 stay put.
    Run(300.0);
    EXPECT_EQ(difficulty->currentLevel, 1);
    EXPECT_FLOAT_EQ(difficulty->planeSpeedMaxMultiplier, 1.5f);
}

}  // namespace
