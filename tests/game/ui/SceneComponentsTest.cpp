#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/base/ReleaseController.h"
#include "game/localization/LocalizationManager.h"
#include "game/presentation/UIAudioManager.h"
#include "game/ui/ButtonHapticController.h"
#include "game/localization/LocalizedText.h"
#include "game/ui/ButtonPressAnimation.h"
#include "game/ui/DropdownHapticController.h"
#include "game/ui/ToggleAnimation.h"
#include "game/ui/UIButtonSound.h"
#include "sdk/common/ScopedService.h"
#include "sdk/crash/FakeCrashReports.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

using namespace game;
using Pulses = std::vector<std::int64_t>;

namespace {

engine::Vector2 ScreenCentre(const engine::GameObject& element) {
    engine::Vector3 corners[4];
    element.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return engine::Vector2((corners[0] + corners[2]) * 0.5f);
}

// A short tap on an element, as a finger gives it.
void Tap(RunTestScene& s, engine::GameObject* element) {
    ASSERT_NE(element, nullptr);
    const engine::Vector2 at = ScreenCentre(*element);
    s.TapAt(at);
}

void OpenSettingsPage(RunTestScene& s, const char* tab) {
    s.ButtonNamed("SettingsButton_MainMenu")->Press();
    for (int i = 0; i < 30; ++i) s.Frame();
    s.ButtonNamed(tab)->Press();
    s.Frame();
}

// Every button of the scene, whichever builder made it, carries the click sound and the tick.
TEST(ButtonFeedbackTest, EveryButtonClicksAndTicks) {
    RunTestScene s;
    int buttons = 0;
    for (engine::Button* b : s.engine.scene().FindObjectsOfType<engine::Button>(true)) {
        EXPECT_NE(b->GetComponent<UIButtonSound>(), nullptr) << b->gameObject()->name();
        EXPECT_NE(b->GetComponent<ButtonHapticController>(), nullptr) << b->gameObject()->name();
        ++buttons;
    }
    EXPECT_GT(buttons, 40);
}

// The run's own buttons keep the sounds they were given: back for resume, the extra sound for the
// way to the new best, the click for the others.
TEST(ButtonFeedbackTest, TheRunsButtonsMakeTheirOwnSounds) {
    RunTestScene s;
    const std::pair<const char*, UISoundType> sounds[] = {
        {"StartButton", UISoundType::ButtonClick},
        {"SettingsButton_MainMenu", UISoundType::ButtonClick},
        {"PauseButton", UISoundType::ButtonClick},
        {"ResumeButton", UISoundType::Back},
        {"ButtonOpenHighScorePanel", UISoundType::ButtonExtra},
        {"ButtonOnPlayAgainClicked", UISoundType::ButtonClick},
        {"GamePlayAgainButton", UISoundType::ButtonClick},
    };
    for (const auto& [name, sound] : sounds) {
        engine::GameObject* go = s.Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* click = go->GetComponent<UIButtonSound>();
        ASSERT_NE(click, nullptr) << name;
        EXPECT_EQ(click->soundType, sound) << name;
    }
}

// The run's captions and headings follow the chosen language, each with its own key.
TEST(SceneTextsTest, TheRunsTextsCarryTheirKeys) {
    RunTestScene s;
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"StartButton", "ButtonTopPart/Label", "Play"},
        {"PauseMenuPanel", "PausedText", "Paused"},
        {"ResumeButton", "ButtonTopPart/Label", "Resume"},
        {"GameEndContinueSectionNewHatch", "HatchText", "NewFriendHatched"},
        {"GameEndContinueSectionNewHighScore", "NewBestText", "NewBest"},
        {"ButtonOpenHighScorePanel", "ButtonTopPart/Label", "Next"},
        {"ButtonOnPlayAgainClicked", "ButtonTopPart/Label", "PlayAgain"},
        {"GamePlayAgainButton", "ButtonTopPart/Label", "PlayAgain"},
    };
    for (const auto& [object, child, key] : texts) {
        engine::GameObject* go = s.Find(object);
        ASSERT_NE(go, nullptr) << object;
        engine::Transform* text = go->transform()->Find(child);
        ASSERT_NE(text, nullptr) << object << "/" << child;
        auto* localized = text->gameObject()->GetComponent<LocalizedText>();
        ASSERT_NE(localized, nullptr) << object << "/" << child;
        EXPECT_EQ(localized->localizationKey, key) << object << "/" << child;
    }
}

// Tapped as a player taps them, buttons of the run, the menus and the localisation each play the
// click and give one 40 ms pulse.
TEST(ButtonFeedbackTest, TappedButtonsOfEveryBuilderClickAndGiveFortyMilliseconds) {
    engine::FakePlatformBridge device;
    engine::FakePlatformBridge::ScopedCurrent installed{device};
    RunTestScene s;
    uitest::RestartWithSettings(s);
    engine::AudioSource* click = UIAudioManager::Instance->audioSource.get();
    ASSERT_NE(click, nullptr);
    auto expectFeedback = [&](const std::string& name, engine::GameObject* element) {
        s.Run(0.5);  // the previous click has died away
        ASSERT_FALSE(click->isPlaying()) << name;
        device.vibrations.clear();
        ASSERT_TRUE(element && element->activeInHierarchy()) << name;
        Tap(s, element);
        EXPECT_TRUE(click->isPlaying()) << name;
        EXPECT_EQ(device.vibrations, Pulses{40}) << name;
    };
    expectFeedback("settings button", s.Find("SettingsButton_MainMenu"));  // the run's builder
    s.Run(0.5);
    expectFeedback("settings tab", s.Find("Tab_Audio"));  // the menu layer
    expectFeedback("settings close", s.Find("SettingsCloseButton"));
    s.Run(1.0);
    engine::GameObject* facts = s.Find("FactOfTheDayPanel");
    facts->SetActive(true);
    s.Frame();
    expectFeedback("fact panel close", facts->transform()->Find("CloseButton")->gameObject());  // the localisation's
}

// The language drop-down ticks on a choice, the way the other controls do.
TEST(ButtonFeedbackTest, LanguageChoiceTicks) {
    engine::FakePlatformBridge device;
    engine::FakePlatformBridge::ScopedCurrent installed{device};
    RunTestScene s;
    uitest::RestartWithSettings(s);
    OpenSettingsPage(s, "Tab_Game");
    engine::GameObject* box = s.Find("LanguageDropdown");
    ASSERT_NE(box->GetComponent<DropdownHapticController>(), nullptr);
    device.vibrations.clear();
    box->GetComponent<engine::Dropdown>()->SetValue(1);
    EXPECT_EQ(device.vibrations, Pulses{40});
    EXPECT_EQ(LocalizationManager::Instance->currentLanguage, LocalizationManager::Instance->GetAvailableLanguages()[1]);
}

// The frame-time display has its switch on the settings' last page.
TEST(DiagnosticsSceneTest, FrameTimeButtonTogglesTheDisplay) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    FPSCounter* fps = s.engine.scene().FindObjectOfType<FPSCounter>();
    ASSERT_NE(fps, nullptr);
    const bool before = fps->displayFPS;
    EXPECT_EQ(before, !ReleaseController::IsRelease());
    OpenSettingsPage(s, "Tab_More");
    testsupport::LogCapture log;
    Tap(s, s.Find("FrameTimeButton"));
    EXPECT_EQ(fps->displayFPS, !before);
    EXPECT_TRUE(log.Contains("[ClickDebugger] Clicked on UI at")) << "the testing build's tap logger";
    Tap(s, s.Find("FrameTimeButton"));
    EXPECT_EQ(fps->displayFPS, before);
}

// In a testing build the settings carry the crash-test button: a tap sends its line and one
// exception report, and the game goes on.
TEST(DiagnosticsSceneTest, CrashTestButtonInTestingBuildsReportsOnce) {
    sdk::FakeCrashReports crash;
    sdk::ScopedService<sdk::CrashReports> slot{crash};
    RunTestScene s;
    uitest::RestartWithSettings(s);
    ASSERT_FALSE(ReleaseController::IsRelease());
    OpenSettingsPage(s, "Tab_Game");
    ASSERT_TRUE(s.Shown("CrashTestButton"));
    crash.logs.clear();
    Tap(s, s.Find("CrashTestButton"));
    EXPECT_EQ(crash.exceptions.size(), 1u);
    EXPECT_NE(std::find(crash.logs.begin(), crash.logs.end(), "Forcing a test crash."), crash.logs.end());
    s.Frame();
    EXPECT_TRUE(s.Shown("SettingsPopup")) << "the frame goes on";
}

// The run's raised buttons sink while pressed and come back after the release.
TEST(WidgetSceneTest, RaisedButtonFaceSinksWhilePressed) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    engine::GameObject* start = s.Find("StartButton");
    ASSERT_NE(start->GetComponent<ButtonPressAnimation>(), nullptr);
    auto* face = start->transform()->Find("ButtonTopPart")->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 24.5f);
    const engine::Vector2 at = ScreenCentre(*start);
    engine::Input::TouchDown(at);
    for (int i = 0; i < 12; ++i) s.Frame();
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 6.4f) << "pressed";
    // Sliding off the button (no click, so it stays) starts the return as a release would.
    engine::Input::TouchMove(at + engine::Vector2(0, 300));
    for (int i = 0; i < 6; ++i) s.Frame();
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 6.4f) << "a short pause first";
    for (int i = 0; i < 12; ++i) s.Frame();
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 24.5f) << "back up";
    engine::Input::TouchUp(at + engine::Vector2(0, 300));
    s.Frame();
    EXPECT_TRUE(start->activeInHierarchy()) << "no click";
}

// A settings switch plays its state's pop on real time, in the paused settings too; its track
// shows the state's picture the next time it is shown.
TEST(WidgetSceneTest, SwitchPlaysItsAnimationWhilePaused) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    OpenSettingsPage(s, "Tab_Game");
    engine::GameObject* vibration = s.Find("VibrationToggle");
    auto* toggle = vibration->GetComponent<engine::Toggle>();
    auto* animator = vibration->GetComponent<engine::Animator>();
    ASSERT_TRUE(toggle && animator && vibration->GetComponent<ToggleAnimation>());
    ASSERT_TRUE(toggle->isOn());
    const auto trackOn = vibration->GetComponent<engine::Image>()->sprite;
    engine::Time::SetTimeScale(0.0f);
    Tap(s, vibration);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SwitchOff"));
    const float before = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    s.Frame();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo().normalizedTime, before) << "on real time";
    Tap(s, vibration);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("SwitchOn"));
    Tap(s, vibration);
    vibration->SetActive(false);
    vibration->SetActive(true);
    EXPECT_NE(vibration->GetComponent<engine::Image>()->sprite, trackOn) << "the off track once shown again";
    engine::Time::SetTimeScale(1.0f);
}

// A saved right-to-left language aligns the long texts right from the first frame; a
// left-to-right one aligns them left.
TEST(RightToLeftSceneTest, SavedLanguageAlignsTheLongTextsFromTheFirstFrame) {
    RunTestScene s;
    const struct {
        const char* language;
        engine::HorizontalAlignment expected;
    } cases[] = {{"ar", engine::HorizontalAlignment::Right},
                 {"en", engine::HorizontalAlignment::Left},
                 {"fa", engine::HorizontalAlignment::Right}};
    for (const auto& c : cases) {
        uitest::RestartWithSettings(s, [&](SettingsData& settings) { settings.language = c.language; });
        for (const char* name : {"FactText", "StoryText"}) {
            engine::Text* text = s.Find(name)->GetComponent<engine::Text>();
            EXPECT_EQ(text->horizontalAlignment(), c.expected) << name << " in " << c.language;
        }
    }
}

}  // namespace
