/*
 * Checks that the settings controls and the things they change stay in step: the save file, the
 * steering, the light's shadows, the mixer and the vibration. One group builds a small scene by
 * hand through Panel, which writes a save file, loads the scene and runs one frame before a test
 * looks at it. The other group drives the popup of the real scene through RunTestScene and can
 * restart it with changed settings. Results are mostly read where they arrive, such as the file on
 * disk, the mixer's decibels or the pulses the fake device recorded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/render/Light.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/ShadowSettings.h"
#include "game/progression/SaveManager.h"
#include "game/ui/ControlSettingManager.h"
#include "game/ui/VibrationManager.h"
#include "tests/game/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

using namespace game;

namespace {

// Gives each call an empty folder of its own: the process id keeps test processes that run side by
// side apart, and the counter separates calls within one process. What an earlier process with the
// same id left there is removed, so no old save can be read.
std::string FreshDir() {
    static int counter = 0;
    const auto dir = std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "settings" /
                     (std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The settings panel with every control, beside the managers it drives: the save (from a file the
// test writes first, or none at all), the mixer's manager, vibration, steering and the light.
class Panel {
public:
    struct Options {
        std::optional<SettingsData> saved = SettingsData{};  // none: no save manager
        bool togglesOn = false;                              // the toggles' state in the scene
    };
    // The order matters: the data folder is set and the save path reset first, then the file is
    // written, and only then is the scene loaded, so that SaveManager finds the test's settings
    // when it starts.
    explicit Panel(const Options& options) : dir(FreshDir()) {
        engine::DataFolder::SetPath(dir);
        SaveManager::ResetFilePathForTests();
        if (options.saved) {
            SaveData save;
            save.settings = *options.saved;
            const nlohmann::ordered_json j = save;
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the scene is loaded.
            std::ofstream(dir + "/savedata.json") << j.dump(2);
        }
        engine.LoadScene([&](engine::Scene& s) {
            if (options.saved) s.CreateGameObject("SaveManager")->AddComponent<SaveManager>();
            mixer = engine::AudioMixer::CreateDefault();
            s.CreateGameObject("AudioManager")->AddComponent<AudioManager>()->audioMixer = mixer;
            vibration = s.CreateGameObject("VibrationManager")->AddComponent<VibrationManager>();
            steer = s.CreateGameObject("PlayerRig")->AddComponent<SmoothSwipeRotation>();
            light = s.CreateGameObject("Sun")->AddComponent<engine::Light>();
            // Soft is neither of the results the tests look for: low quality gives None, high
            // quality and the shadow switch's start give Hard. A light that is still Soft was not
            // touched by either.
            light->shadows = engine::LightShadows::Soft;

            engine::GameObject* host = s.CreateGameObject("ControlSettingManager");
            host->AddComponent<ShadowSettings>()->light1 = light;
            panel = host->AddComponent<ControlSettingManager>();
            // The two sprites have the same content but must be separate objects, because
            // ShowsChosen tells them apart by pointer.
            panel->controlActiveSprite = std::make_shared<engine::Sprite>(nullptr, engine::Rect(0, 0, 1, 1));
            panel->controlInactiveSprite = std::make_shared<engine::Sprite>(nullptr, engine::Rect(0, 0, 1, 1));
            panel->swipeButton = Control<engine::Button>(s, "Swipe");
            panel->gyroButton = Control<engine::Button>(s, "Gyro");
            panel->lowQualityButton = Control<engine::Button>(s, "Low");
            panel->highQualityButton = Control<engine::Button>(s, "High");
            panel->vibrationToggle = Control<engine::Toggle>(s, "Vibration");
            panel->GDPRConsentToggle = Control<engine::Toggle>(s, "Terms");
            // Set without notifying, so that the state the scene begins with does not count as the
            // player switching a toggle.
            panel->vibrationToggle->SetIsOnWithoutNotify(options.togglesOn);
            panel->GDPRConsentToggle->SetIsOnWithoutNotify(options.togglesOn);
            panel->musicVolumeSlider = Control<engine::Slider>(s, "Music");
            panel->soundVolumeSlider = Control<engine::Slider>(s, "Sound");
            // Full volume is the scene's own value: a saved 0.5 must replace it, and without a
            // save it must stay.
            panel->musicVolumeSlider->SetValue(1.0f);
            panel->soundVolumeSlider->SetValue(1.0f);
        });
        // After this one frame the components have started, so a test sees the panel with the save
        // already applied.
        engine.Step(1.0 / 60);
    }
    // The save path is static and outlives the Panel; without the reset a later test could still
    // use this one's folder.
    ~Panel() { SaveManager::ResetFilePathForTests(); }

    // Puts an Image beside the control on the same object, since ShowsChosen reads the button's
    // sprite from there.
    template <class T>
    static T* Control(engine::Scene& s, const char* name) {
        engine::GameObject* go = engine::RectTransform::Create(s, name, nullptr)->gameObject();
        go->AddComponent<engine::Image>();
        return go->AddComponent<T>();
    }
    std::string SavePath() const { return dir + "/savedata.json"; }
    // The settings as the file on disk holds them.
    SettingsData OnDisk() const {
        // The file is read anew on each call, so this shows what was written and not what
        // SaveManager holds in memory. With no file the text is empty and parse throws, which
        // fails the test.
        std::ifstream in(SavePath());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::ordered_json::parse(text.str()).get<SaveData>().settings;
    }
    // A parameter that cannot be read fails the test with its name but does not stop it, so the
    // checks after it still run.
    float Decibels(const char* parameter) const {
        float value = 0.0f;
        EXPECT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
        return value;
    }
    bool ShowsChosen(const engine::Ref<engine::Button>& button) const {
        return button->GetComponent<engine::Image>()->sprite == panel->controlActiveSprite;
    }

    // Members are built in this order and destroyed in reverse: the fake device is in place before
    // the engine exists and is still there while the engine is torn down. The constructor also
    // needs dir before its body runs.
    engine::FakePlatformBridge device;
    engine::FakePlatformBridge::ScopedCurrent installed{device};
    std::string dir;
    engine::Engine engine;
    std::shared_ptr<engine::AudioMixer> mixer;
    // These point into the loaded scene and are filled in by the load callback; Panel does not own
    // or delete them.
    VibrationManager* vibration = nullptr;
    SmoothSwipeRotation* steer = nullptr;
    engine::Light* light = nullptr;
    ControlSettingManager* panel = nullptr;
};

// The saved choices come up in the controls; the saved low quality has the last word on the light
// (after the shadow switch's own start); a saved vibration that the scene's toggle does not show
// switches it on with one pulse.
TEST(SettingsPanelTest, StartShowsTheSavedChoicesAndAppliesTheQuality) {
    SettingsData saved;
    saved.useGyro = true;
    saved.useHighQuality = false;
    saved.vibrationEnabled = true;
    saved.GDPRConsent = true;
    saved.musicVolume = 0.5f;
    saved.soundVolume = 0.1f;
    // The toggles begin off while the save has vibration on, so the start has a real change to
    // make, which is what gives the pulse checked below.
    Panel p({saved, false});
    EXPECT_EQ(p.light->shadows, engine::LightShadows::None);
    EXPECT_FALSE(p.panel->IsHighQuality());
    EXPECT_TRUE(p.ShowsChosen(p.panel->lowQualityButton));
    EXPECT_FALSE(p.ShowsChosen(p.panel->highQualityButton));
    EXPECT_FALSE(p.panel->IsSwipeActive());
    EXPECT_TRUE(p.ShowsChosen(p.panel->gyroButton));
    EXPECT_FALSE(p.ShowsChosen(p.panel->swipeButton));
    EXPECT_FLOAT_EQ(p.panel->musicVolumeSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(p.panel->soundVolumeSlider->value(), 0.1f);
    // The mixer gets 20 * log10(volume): 0.5 gives about -6.02 dB and 0.1 gives -20 dB.
    EXPECT_NEAR(p.Decibels("Volume_Music"), -6.0206f, 1e-3f);
    EXPECT_NEAR(p.Decibels("Volume_Sound"), -20.0f, 1e-3f);
    EXPECT_TRUE(p.panel->vibrationToggle->isOn());
    EXPECT_TRUE(p.panel->GDPRConsentToggle->isOn());
    EXPECT_EQ(p.device.vibrations, std::vector<std::int64_t>{40}) << "the toggle switched on from the save";
    // Filling the controls at the start must not write the scene's values back over the save: the
    // toggle began off and the slider at 1.
    const SettingsData disk = p.OnDisk();
    EXPECT_TRUE(disk.vibrationEnabled);
    EXPECT_FLOAT_EQ(disk.musicVolume, 0.5f);
}

// Here there is neither a file nor a SaveManager. The panel then shows swipe and high quality as
// chosen, and leaves the toggle off and the slider at 1, as the scene set them.
TEST(SettingsPanelTest, WithoutASaveSwipeAndHighQualityAreShownAndControlsKeepTheirValues) {
    Panel p({std::nullopt, false});
    EXPECT_TRUE(p.panel->IsSwipeActive());
    EXPECT_TRUE(p.panel->IsHighQuality());
    EXPECT_TRUE(p.ShowsChosen(p.panel->swipeButton));
    EXPECT_FALSE(p.ShowsChosen(p.panel->gyroButton));
    EXPECT_FALSE(p.panel->vibrationToggle->isOn());
    EXPECT_FLOAT_EQ(p.panel->musicVolumeSlider->value(), 1.0f);
    EXPECT_EQ(p.light->shadows, engine::LightShadows::Hard) << "only the shadow switch's own start";
    EXPECT_TRUE(p.device.vibrations.empty());
}

// Each control writes its setting to the file and applies it at once.
TEST(SettingsPanelTest, EachControlSavesAndAppliesItsSetting) {
    SettingsData saved;
    saved.GDPRConsent = true;
    // The toggles begin on this time, so the start makes no pulse and the vibration part below can
    // count from an empty list.
    Panel p({saved, true});
    // Swipe has to be the current choice here, because pressing the choice that is already active
    // does nothing and the gyro press below would prove nothing.
    ASSERT_TRUE(p.panel->IsSwipeActive());

    {
        // Each block captures its own log, so a message from an earlier press cannot satisfy a
        // later check.
        testsupport::LogCapture log;
        p.panel->gyroButton->Press();
        EXPECT_TRUE(p.steer->useGyro);
        EXPECT_TRUE(p.OnDisk().useGyro);
        EXPECT_TRUE(p.ShowsChosen(p.panel->gyroButton));
        EXPECT_TRUE(log.Contains("[ControlSettingManager] Gyro Control Activated. isSwipeActive: False"));
        p.panel->swipeButton->Press();
        EXPECT_FALSE(p.steer->useGyro);
        EXPECT_FALSE(p.OnDisk().useGyro);
        EXPECT_TRUE(log.Contains("[ControlSettingManager] Swipe Control Activated. isSwipeActive: True"));
    }
    {
        // The current choice again: nothing written, nothing logged.
        std::filesystem::remove(p.SavePath());
        testsupport::LogCapture log;
        p.panel->swipeButton->Press();
        p.panel->highQualityButton->Press();
        // The file was deleted just before the presses, so a save of even unchanged values would
        // bring it back.
        EXPECT_FALSE(std::filesystem::exists(p.SavePath()));
        EXPECT_FALSE(log.Contains("[ControlSettingManager]"));
    }
    {
        testsupport::LogCapture log;
        // This press must also create the file again, since the block before removed it and OnDisk
        // cannot parse a missing one.
        p.panel->lowQualityButton->Press();
        EXPECT_EQ(p.light->shadows, engine::LightShadows::None);
        EXPECT_FALSE(p.OnDisk().useHighQuality);
        EXPECT_TRUE(log.Contains("[ControlSettingManager] Low Quality Enabled"));
        p.panel->highQualityButton->Press();
        EXPECT_EQ(p.light->shadows, engine::LightShadows::Hard);
        EXPECT_TRUE(p.OnDisk().useHighQuality);
        EXPECT_TRUE(log.Contains("[ControlSettingManager] High Quality Enabled"));
    }
    {
        testsupport::LogCapture log;
        // SetIsOn notifies the listeners, unlike the call used to build the scene, so it acts like
        // the player's switch. Going off must stay without a pulse.
        p.panel->vibrationToggle->SetIsOn(false);
        EXPECT_FALSE(p.vibration->vibrationEnabled);
        EXPECT_FALSE(p.OnDisk().vibrationEnabled);
        EXPECT_TRUE(p.device.vibrations.empty());
        p.panel->vibrationToggle->SetIsOn(true);
        EXPECT_TRUE(p.vibration->vibrationEnabled);
        EXPECT_TRUE(p.OnDisk().vibrationEnabled);
        EXPECT_EQ(p.device.vibrations, std::vector<std::int64_t>{40}) << "switching it on confirms with a pulse";
        EXPECT_TRUE(log.Contains("[ControlSettingManager] Vibration disabled"));
        EXPECT_TRUE(log.Contains("[ControlSettingManager] Vibration enabled"));
    }
    {
        testsupport::LogCapture log;
        p.panel->GDPRConsentToggle->SetIsOn(false);
        EXPECT_FALSE(p.OnDisk().GDPRConsent);
        EXPECT_TRUE(log.Contains("[ControlSettingManager] GDPR rejected"));
    }
    // Volumes: linear on the sliders and in the file, decibels on the mixer.
    p.panel->musicVolumeSlider->SetValue(0.25f);
    // About -12.04 dB for 0.25, while the file keeps the 0.25 itself.
    EXPECT_NEAR(p.Decibels("Volume_Music"), 20.0f * std::log10(0.25f), 1e-3f);
    // No frame runs between setting the slider and reading the file, so the save has to happen
    // within the SetValue call.
    EXPECT_FLOAT_EQ(p.OnDisk().musicVolume, 0.25f);
    p.panel->musicVolumeSlider->SetValue(0.0f);
    // The logarithm of 0 has no finite value, so silence is a fixed -80 dB.
    EXPECT_FLOAT_EQ(p.Decibels("Volume_Music"), -80.0f);
    p.panel->soundVolumeSlider->SetValue(0.1f);
    EXPECT_NEAR(p.Decibels("Volume_Sound"), -20.0f, 1e-3f);
    // The one sound slider drives two mixer parameters, the effects and the interface sounds, to
    // the same level.
    EXPECT_NEAR(p.Decibels("Volume_UI"), -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.OnDisk().soundVolume, 0.1f);
}

// On the real scene: a saved low quality turns the sun's shadows off when the game starts, though
// the settings popup has not been opened.
TEST(SettingsPanelRunTest, SavedLowQualityReachesTheSunAtStart) {
    RunTestScene s;
    engine::Light* sun = s.Find("Sun")->GetComponent<engine::Light>();
    // The sun has to cast shadows before the restart, or finding None afterwards would not show
    // that the saved setting did it.
    ASSERT_EQ(sun->shadows, engine::LightShadows::Hard);
    uitest::RestartWithSettings(s, [](SettingsData& settings) { settings.useHighQuality = false; });
    // The sun is looked up again after each restart, since the pointer taken above belongs to the
    // scene before it.
    EXPECT_EQ(s.Find("Sun")->GetComponent<engine::Light>()->shadows, engine::LightShadows::None);
    uitest::RestartWithSettings(s, [](SettingsData& settings) { settings.useHighQuality = true; });
    EXPECT_EQ(s.Find("Sun")->GetComponent<engine::Light>()->shadows, engine::LightShadows::Hard);
}

// The settings popup of the real scene: its controls reach the steering, the sun, the mixer and
// the vibration, and the file keeps them.
TEST(SettingsPanelRunTest, ThePopupsControlsReachWhatTheyChange) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    ASSERT_NE(s.ButtonNamed("TiltButton"), nullptr);
    s.ButtonNamed("SettingsButton_MainMenu")->Press();
    // The popup needs some frames to open; the check below makes sure its controls are shown
    // before they are used.
    for (int i = 0; i < 30; ++i) s.Frame();
    ASSERT_TRUE(s.Shown("TiltButton"));
    s.ButtonNamed("TiltButton")->Press();
    s.ButtonNamed("QualityLowButton")->Press();
    s.Find("VibrationToggle")->GetComponent<engine::Toggle>()->SetIsOn(false);
    s.Find("MusicVolumeSlider")->GetComponent<engine::Slider>()->SetValue(0.5f);
    EXPECT_TRUE(SmoothSwipeRotation::Instance->useGyro);
    EXPECT_EQ(s.Find("Sun")->GetComponent<engine::Light>()->shadows, engine::LightShadows::None);
    EXPECT_FALSE(VibrationManager::Instance->vibrationEnabled);
    float music = 0.0f;
    ASSERT_TRUE(AudioManager::Instance->audioMixer->GetFloat("Volume_Music", music));
    EXPECT_NEAR(music, -6.0206f, 1e-3f);
    // This is SaveManager's copy in memory; the file itself is read in the Panel tests above.
    const SettingsData& saved = SaveManager::Instance->currentSaveData.settings;
    EXPECT_TRUE(saved.useGyro);
    EXPECT_FALSE(saved.useHighQuality);
    EXPECT_FALSE(saved.vibrationEnabled);
    EXPECT_FLOAT_EQ(saved.musicVolume, 0.5f);
}

// A first-time player accepts the terms after the panel read the save: its switch shows it.
TEST(SettingsPanelRunTest, TheTermsSwitchFollowsTheAcceptance) {
    RunTestScene s(true, RunTestStart::FirstStart);
    ASSERT_NE(s.Find("TermsAcceptedToggle"), nullptr);
    // Stops at the first frame that shows the button; the limit of 600 frames keeps a stuck
    // opening from hanging the test.
    for (int i = 0; i < 600 && !s.Shown("AcceptButton"); ++i) s.Frame();
    ASSERT_TRUE(s.Shown("AcceptButton")) << "the opening ends on the terms popup";
    engine::Toggle* terms = s.Find("TermsAcceptedToggle")->GetComponent<engine::Toggle>();
    EXPECT_FALSE(terms->isOn()) << "not accepted yet";
    // No frame and no restart lies between this call and the check, so the acceptance itself has
    // to update the switch.
    s.ButtonNamed("AcceptButton")->onClick.Invoke();
    EXPECT_TRUE(terms->isOn());
}

// Dragging the music slider across its length for a second writes the file at most every quarter
// second, not on every frame; letting go writes the last value once more.
TEST(SettingsPanelRunTest, ADragSavesFourTimesASecondAndOnceMoreWhenLetGo) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    s.ButtonNamed("SettingsButton_MainMenu")->Press();
    for (int i = 0; i < 30; ++i) s.Frame();
    s.ButtonNamed("Tab_Audio")->Press();
    s.Frame();
    engine::Slider* slider = s.Find("MusicVolumeSlider")->GetComponent<engine::Slider>();
    ASSERT_TRUE(slider->isActiveAndEnabled());
    engine::Vector3 corners[4];
    slider->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so they give both ends of the slider and, averaged,
    // the height of its middle.
    const float left = corners[0].x, right = corners[2].x, y = (corners[0].y + corners[2].y) * 0.5f;
    // Counts saves by SaveManager's log line; each comparison adds 1 for a match and 0 otherwise.
    auto saves = [](const testsupport::LogCapture& log) {
        int n = 0;
        for (const auto& l : log.lines) n += l.text.find("[SaveManager] Game saved to:") != std::string::npos;
        return n;
    };

    engine::Input::SetTouchscreenPresent(true);
    testsupport::LogCapture log;
    engine::Input::TouchDown({left + 2, y});
    s.Frame();
    for (int i = 1; i <= 60; ++i) {
        // Sweeps the finger back and forth between 5% and 95% of the length, one round trip in
        // about 31 frames. The position changes on every frame, so without a limit there would be
        // about 60 saves.
        engine::Input::TouchMove({left + (right - left) * (0.5f - 0.45f * std::cos(i * 0.2f)), y});
        s.Frame();
    }
    const int during = saves(log);
    // One second at a save every quarter second makes 4; one more or less is allowed for where the
    // drag begins and ends.
    EXPECT_GE(during, 3);
    EXPECT_LE(during, 5) << "a second of dragging";
    // Lets go at 90% of the length, away from the last position of the drag at about 12%, so the
    // final save has a new value to write.
    engine::Input::TouchUp({left + (right - left) * 0.9f, y});
    s.Frame();
    s.Frame();
    // Exactly one more after two frames: a release that saved again on the second frame would show
    // here.
    EXPECT_EQ(saves(log), during + 1);
    std::ifstream in(game::SaveManager::FilePath());
    const auto onDisk = nlohmann::ordered_json::parse(in).get<game::SaveData>().settings;
    EXPECT_FLOAT_EQ(onDisk.musicVolume, slider->value());
    EXPECT_LT(slider->value(), 1.0f);
    // The input state is static, so the touchscreen and the touch would otherwise carry over into
    // later tests.
    engine::Input::Reset();
}

}  // namespace
