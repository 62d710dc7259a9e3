/*
 * Checks how FrameRateSetter turns the display's rate and its own targetFrameRate into the
 * engine's target rate, vertical sync and physics step, and that it logs low-memory warnings. A
 * fake platform bridge supplies the display rate and raises the warnings. Load builds a scene with
 * one setter and steps a frame, after which the start settings are in force; the Android branch is
 * then reached by calling ApplyStartSettings directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/FakePlatformBridge.h"
#include "game/run/FrameRateSetter.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

// The platform bridge outlives the scene (declared first), and the engine's frame settings are
// put back after each test.
class FrameRateTest : public ::testing::Test {
protected:
    // Sets the same values as TearDown, so a test starts from a known state whatever ran before
    // it, and an untouched setting can be told from a changed one.
    void SetUp() override {
        engine::Application::SetTargetFrameRate(-1);
        engine::Application::SetVSyncCount(1);
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    }
    void TearDown() override {
        engine::Application::SetTargetFrameRate(-1);
        engine::Application::SetVSyncCount(1);
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    }
    // The fields are filled in while the scene loads, so they are in place before the first frame.
    // The returned pointer belongs to the scene.
    FrameRateSetter* Load(int targetFrameRate = 60, bool everyFrame = false) {
        FrameRateSetter* setter = nullptr;
        engine.LoadScene([&](engine::Scene& s) {
            setter = s.CreateGameObject("FrameRate")->AddComponent<FrameRateSetter>();
            setter->targetFrameRate = targetFrameRate;
            setter->shouldSetFrameRateOnUpdate = everyFrame;
        });
        engine.Step(1.0 / 60);
        return setter;
    }
    engine::FakePlatformBridge device;
    // Members are destroyed in reverse order: the engine goes first, then this installation, then
    // the device it refers to.
    engine::FakePlatformBridge::ScopedCurrent installed{device};
    engine::Engine engine;
};

struct RateCase {
    std::uint32_t numerator, denominator;
    int expected;
};

class DisplayRateTest : public FrameRateTest, public ::testing::WithParamInterface<RateCase> {};

// The display's rate as single precision, halves to the even neighbour.
TEST_P(DisplayRateTest, TargetIsTheDisplayRateRounded) {
    const RateCase c = GetParam();
    device.refreshRate = engine::RefreshRate{c.numerator, c.denominator};
    Load();
    EXPECT_EQ(engine::Application::targetFrameRate(), c.expected);
    EXPECT_EQ(engine::Application::vSyncCount(), 1) << "vertical sync untouched off Android";
}

// 119/2 is 59.5 and 121/2 is 60.5, and both go to the even 60, while 61.5 goes to 62; rounding
// halves up would give 61 for the second. A zero denominator gives 0 instead of a division.
INSTANTIATE_TEST_SUITE_P(Displays, DisplayRateTest,
                         ::testing::Values(RateCase{60000, 1001, 60},  // 59.94 Hz
                                           RateCase{119, 2, 60},       // 59.5
                                           RateCase{121, 2, 60},       // 60.5
                                           RateCase{123, 2, 62},       // 61.5
                                           RateCase{144, 1, 144}, RateCase{60, 0, 0}));

TEST_F(FrameRateTest, PhysicsStepIsOneOverTheTargetRate) {
    Load(30);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 30.0f);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60) << "off Android the display's rate stays";
}

// A rate that is no rate leaves the step alone with one line, instead of an infinite step.
TEST_F(FrameRateTest, ZeroTargetRateKeepsThePhysicsStep) {
    testsupport::LogCapture log;
    Load(0);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("[FrameRateSetter] targetFrameRate 0 on FrameRate"));
}

TEST_F(FrameRateTest, AndroidTurnsVerticalSyncOffAndTargetsItsOwnRate) {
    // This display would round to 60, so a target of 30 can only come from the setter's own field.
    device.refreshRate = engine::RefreshRate{60000, 1001};
    FrameRateSetter* setter = Load(30);
    // Load has already applied the settings for other platforms, so this call has to replace them:
    // vertical sync goes from 1 to 0 and the target from 60 to 30.
    setter->ApplyStartSettings(/*android=*/true);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 30.0f);
}

// Asked to, it follows the display every frame (replacing the Android target from then on).
TEST_F(FrameRateTest, EveryFrameFollowsTheDisplayWhenAsked) {
    FrameRateSetter* setter = Load(30, true);
    setter->ApplyStartSettings(/*android=*/true);
    device.refreshRate = engine::RefreshRate{90, 1};
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 90);
    // The flag is read while running, not just at the start: once it is off, the change to 120 is
    // ignored and 90 stays.
    setter->shouldSetFrameRateOnUpdate = false;
    device.refreshRate = engine::RefreshRate{120, 1};
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine::Application::targetFrameRate(), 90);
}

// One line per warning while the component lives; none after it is gone.
TEST_F(FrameRateTest, LowMemoryWarningsAreLoggedWhileItLives) {
    testsupport::LogCapture log;
    FrameRateSetter* setter = Load();
    device.RaiseLowMemory();
    device.RaiseLowMemory();
    int lines = 0;
    for (const auto& l : log.lines) lines += l.text == "[FrameRateSetter] Low Memory Warning!";
    EXPECT_EQ(lines, 2);
    engine::Destroy(setter->gameObject());
    // Gives the destruction a frame to take effect before the next warning is raised.
    engine.Step(1.0 / 60);
    // Drops the two earlier warnings, which would otherwise satisfy the search below.
    log.lines.clear();
    device.RaiseLowMemory();
    EXPECT_FALSE(log.Contains("Low Memory"));
}

}  // namespace
