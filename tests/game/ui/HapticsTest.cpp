/*
 * Checks which vibration pulses reach the device, by length in milliseconds, and which log lines
 * go with them. Most tests drive the manager or a control in a small hand-built scene, and the
 * fake device collects the pulses in device.vibrations, so a request can be followed from the
 * control through its haptic controller and the manager to that list. The list only grows until a
 * test clears it, so its expected content depends on where the last clear stands. Two tests leave
 * out the manager or the control, and the last one plays a run on the real scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/progression/SaveManager.h"
#include "game/ui/ButtonHapticController.h"
#include "game/ui/SliderHapticController.h"
#include "game/ui/ToggleHapticController.h"
#include "game/ui/VibrationManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

using namespace game;
using Pulses = std::vector<std::int64_t>;

namespace {

// The manager and one control of each kind, on a fake device.
class HapticsTest : public ::testing::Test {
protected:
    // Each haptic controller goes onto the object that already carries its control, because it
    // looks for the control on its own object. The step at the end gives all components a first
    // frame before a test touches them.
    void SetUp() override {
        engine.LoadScene([this](engine::Scene& s) {
            // Without the manager this pointer stays null, so only tests that keep withManager
            // true may use it.
            if (withManager) vibration = s.CreateGameObject("VibrationManager")->AddComponent<VibrationManager>();
            button = Control(s, "Button")->AddComponent<engine::Button>();
            button->gameObject()->AddComponent<ButtonHapticController>();
            toggle = Control(s, "Toggle")->AddComponent<engine::Toggle>();
            toggle->gameObject()->AddComponent<ToggleHapticController>();
            slider = Control(s, "Slider")->AddComponent<engine::Slider>();
            sliderHaptics = slider->gameObject()->AddComponent<SliderHapticController>();
        });
        engine.Step(1.0 / 60);
    }
    // The time scale is static and outlives the engine: a test that leaves it at 0 would freeze
    // the scaled clock for the tests after it.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
    static engine::GameObject* Control(engine::Scene& s, const char* name) {
        return engine::RectTransform::Create(s, name, nullptr)->gameObject();
    }

    // Read while SetUp builds the scene, so a derived fixture has to change it before it calls the
    // base SetUp.
    bool withManager = true;
    engine::FakePlatformBridge device;
    // The order of these members matters. They are destroyed from the bottom up, so the engine and
    // its components go while the fake device is still installed, then the device is uninstalled,
    // and only then does it end.
    engine::FakePlatformBridge::ScopedCurrent installed{device};
    engine::Engine engine;
    VibrationManager* vibration = nullptr;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    SliderHapticController* sliderHaptics = nullptr;
};

// Runs every kind of pulse twice, enabled and then disabled. The list is cleared only before the
// enabled call, so finding the same single length afterwards, for example {40}, shows that the
// disabled call added nothing.
TEST_F(HapticsTest, EachPulseHasItsLengthAndOnlyWhileEnabled) {
    const std::pair<std::function<void()>, std::int64_t> callers[] = {
        {[&] { vibration->VibrateButton(); }, 40},
        {[&] { vibration->VibrateLight(); }, 100},
        {[&] { vibration->VibrateMedium(); }, 300},
        {[&] { vibration->VibrateHard(); }, 600},
    };
    for (const auto& [call, length] : callers) {
        device.vibrations.clear();
        vibration->vibrationEnabled = true;
        call();
        EXPECT_EQ(device.vibrations, Pulses{length});
        // The capture starts after the enabled call, which does log, so an empty capture speaks
        // for the disabled call alone.
        testsupport::LogCapture log;
        vibration->vibrationEnabled = false;
        call();
        EXPECT_EQ(device.vibrations, Pulses{length}) << "nothing while disabled";
        EXPECT_TRUE(log.lines.empty()) << "and no log line";
    }
    EXPECT_EQ(device.permissionQueries.front(), "android.permission.VIBRATE");
    // The loop leaves the setting off, so one toggle has to turn it on.
    vibration->ToggleVibration();
    EXPECT_TRUE(vibration->vibrationEnabled);
}

// The blocks give each call its own capture; lines from an earlier pulse would otherwise satisfy
// or spoil the checks of the next one.
TEST_F(HapticsTest, APulseLogsItsStepsAndStopsWithoutPermissionOrVibrator) {
    {
        testsupport::LogCapture log;
        vibration->VibrateButton();
        EXPECT_TRUE(log.Contains("[VibrationManager] Vibration triggered for 40ms"));
        EXPECT_TRUE(log.Contains("[VibrationManager] HAPTIC: Android vibration permission granted."));
        EXPECT_TRUE(log.Contains("[VibrationManager] HAPTIC: Android vibration triggered."));
    }
    // Drops the successful 40 ms pulse, so that the empty list at the end covers both blocked
    // calls.
    device.vibrations.clear();
    device.vibratePermissionGranted = false;
    {
        testsupport::LogCapture log;
        vibration->VibrateMedium();
        EXPECT_TRUE(log.Contains("Vibration triggered for 300ms"));
        EXPECT_TRUE(log.Contains("[VibrationManager] HAPTIC: Android vibration permission NOT granted!"));
        // The lower-case v and the full stop matter: "Vibration triggered for 300ms" is logged
        // even for a blocked pulse and must not match, while the closing "Android vibration
        // triggered." would.
        EXPECT_FALSE(log.Contains("vibration triggered."));
    }
    // The permission comes back before the vibrator goes, so the next block meets only the missing
    // vibrator.
    device.vibratePermissionGranted = true;
    device.hasVibrator = false;
    {
        testsupport::LogCapture log;
        vibration->VibrateLight();
        EXPECT_TRUE(log.Contains("[VibrationManager] HAPTIC: Android vibrator object is null!"));
        EXPECT_FALSE(log.Contains("vibration triggered."));
    }
    EXPECT_TRUE(device.vibrations.empty());
}

// Clicks and toggle changes tick once each, a toggle changed from code too; a slider dragged on
// and on ticks at most every 0.1 s of real time, also while the game is paused.
TEST_F(HapticsTest, ControlsTickAndTheSliderIsThrottled) {
    button->Press();
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    // The toggle is already off, so this is no change and must not tick: one click and two real
    // changes make three pulses.
    toggle->SetIsOn(false);
    EXPECT_EQ(device.vibrations, (Pulses{40, 40, 40}));

    device.vibrations.clear();
    engine::Time::SetTimeScale(0.0f);
    engine.Step(0.2);  // past the first throttle window
    float value = 0.0f;
    // Thirty steps of 1/60 s make 0.5 s, and at one pulse per 0.1 s that gives about five.
    // Unthrottled, the thirty changes would give thirty. The bounds of 4 and 6 leave room for
    // where the frames fall against the throttle window.
    for (int frame = 0; frame < 30; ++frame) {  // half a second of dragging, a change a frame
        value += 0.02f;
        slider->SetValue(value);
        engine.Step(1.0 / 60);
    }
    EXPECT_GE(device.vibrations.size(), 4u);
    EXPECT_LE(device.vibrations.size(), 6u);

    vibration->vibrationEnabled = false;
    device.vibrations.clear();
    button->Press();
    // The toggle was last set to off, so this is a real change that would tick if vibration were
    // enabled.
    toggle->SetIsOn(true);
    EXPECT_TRUE(device.vibrations.empty());
}

class HapticsWithoutManagerTest : public HapticsTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which builds the scene from this flag.
        withManager = false;
        HapticsTest::SetUp();
    }
};

// With no manager to call, each controller has to log under its own name and carry on, so a single
// capture can hold all three messages.
TEST_F(HapticsWithoutManagerTest, ControlsNameThemselvesWhenTheManagerIsMissing) {
    testsupport::LogCapture log;
    button->Press();
    toggle->SetIsOn(true);
    // Moves real time past the slider's throttle window; a change inside the window could be
    // dropped before the controller looks for the manager.
    engine.Step(0.2);
    slider->SetValue(0.5f);
    EXPECT_TRUE(log.Contains("[ButtonHapticController] VibrationManager Instance is null!"));
    EXPECT_TRUE(log.Contains("[ToggleHapticController] VibrationManager Instance is null!"));
    EXPECT_TRUE(log.Contains("[SliderHapticController] VibrationManager Instance is null!"));
}

// No frame is stepped here, so the messages have to come while the scene loads. All three objects
// share the name Plain, and the tag in brackets tells the controllers apart.
TEST(HapticsMissingControlTest, AControlComponentWithoutItsControlLogs) {
    testsupport::LogCapture log;
    engine::Engine engine;
    engine.LoadScene([](engine::Scene& s) {
        s.CreateGameObject("Plain")->AddComponent<ButtonHapticController>();
        s.CreateGameObject("Plain")->AddComponent<ToggleHapticController>();
        s.CreateGameObject("Plain")->AddComponent<SliderHapticController>();
    });
    EXPECT_TRUE(log.Contains("[ButtonHapticController] Button component not found on Plain"));
    EXPECT_TRUE(log.Contains("[ToggleHapticController] Toggle component not found on Plain"));
    EXPECT_TRUE(log.Contains("[SliderHapticController] Slider component not found on Plain"));
}

// On the real scene: 100 ms when the run starts, 300 ms when the egg dies; none of them once the
// saved setting is off, which the manager reads at its creation.
TEST(HapticsRunTest, RunStartAndDeathPulseOnlyWhileVibrationIsOn) {
    // Lives outside the loop, so one device serves both rounds and outlasts each round's scene.
    engine::FakePlatformBridge device;
    engine::FakePlatformBridge::ScopedCurrent installed(device);
    for (const bool enabled : {true, false}) {
        RunTestScene s;
        uitest::RestartWithSettings(s, [&](SettingsData& settings) { settings.vibrationEnabled = enabled; });
        ASSERT_EQ(VibrationManager::Instance->vibrationEnabled, enabled);
        // Forgets whatever was recorded while the scene was being restarted, so the list starts
        // with the press on the start button.
        device.vibrations.clear();
        s.PressStart();
        s.RunUntil(s.Now(), 2.65);
        // The start button's own tick, then the run's start.
        EXPECT_EQ(device.vibrations, enabled ? (Pulses{40, 100}) : Pulses{});
        ASSERT_TRUE(s.EndRunOnObstacle());
        // The list was not cleared after the start, so the pulse of the death is appended: {40,
        // 100} becomes {40, 100, 300}.
        EXPECT_EQ(device.vibrations, enabled ? (Pulses{40, 100, 300}) : Pulses{});
    }
}

}  // namespace
