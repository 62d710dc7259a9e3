/*
 * Exercises small interface components by building a tiny scene in code, calling their pointer
 * handlers or changing their values directly, and reading back the state or log lines that result.
 * The builder handed to Bare runs inside LoadScene, so the pointers it fills are ready when the
 * test body goes on; they point into that scene and must not be used after its engine is gone.
 * Time advances by frame lengths the test picks. The time scale is set through a static call, so
 * the tests that change it put it back to 1 when they finish.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/base/ReleaseController.h"
#include "game/presentation/UIAudioManager.h"
#include "game/scene/AudioObjects.h"
#include "game/ui/ButtonPressAnimation.h"
#include "game/ui/GestureHelper.h"
#include "game/ui/SliderHandleRotation.h"
#include "game/ui/SmartUIButton.h"
#include "game/ui/UIButtonSound.h"
#include "game/ui/UIToggleSound.h"
#include "game/ui/VersionDisplay.h"
#include "tests/support/LogCapture.h"

using namespace game;
using engine::Vector2;

namespace {

// A scene of its own for each case, so the clocks start at zero.
struct Bare {
    // The engine member is constructed before this body runs, although it is declared below, so
    // the scene can be loaded here.
    explicit Bare(const std::function<void(engine::Scene&)>& build) { engine.LoadScene(build); }
    engine::Engine engine;
};

// Fills in the position and leaves the rest of the event at its defaults.
engine::PointerEventData At(Vector2 position) {
    engine::PointerEventData data;
    data.position = position;
    return data;
}

// `seconds` is the real frame length, before scaling: 0.3 at time scale 0 adds no game time.
// `raised` is the expected outcome.
struct TapCase {
    float seconds;
    float travel;
    float timeScale;
    bool raised;
};

// The press, one frame of `seconds`, the release `travel` pixels away.
bool SmartTap(const TapCase& c) {
    SmartUIButton* button = nullptr;
    Bare b([&](engine::Scene& s) { button = engine::RectTransform::Create(s, "Button", nullptr)->gameObject()->AddComponent<SmartUIButton>(); });
    int raised = 0;
    button->onSmartClick.AddListener([&] { ++raised; });
    // Set before the press, so that the whole hold runs at this scale.
    engine::Time::SetTimeScale(c.timeScale);
    auto down = At(Vector2(300, 400));
    button->OnPointerDown(down);
    b.engine.Step(c.seconds);
    // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the distance equals
    // `travel` on a slanted path: 10 gives (6, 8), which is 10 pixels long.
    auto up = At(Vector2(300 + c.travel * 0.6f, 400 + c.travel * 0.8f));
    button->OnPointerUp(up);
    engine::Time::SetTimeScale(1.0f);
    // A double click would also return false below and pass for a refused tap; this check tells
    // the two apart.
    EXPECT_LE(raised, 1);
    return raised == 1;
}

TEST(SmartUIButtonTest, OnlyShortStillTapsClick) {
    const TapCase cases[] = {
        {0.25f, 0.0f, 1.0f, false},   // held too long
        {0.15f, 12.0f, 1.0f, false},  // travelled too far
        {0.2f, 10.0f, 1.0f, true},    // both limits are inclusive
        {0.1f, 3.0f, 1.0f, true},
        {0.3f, 0.0f, 0.0f, true},     // paused: game time stands still, any press is short
        {0.3f, 11.0f, 0.0f, false},   // but not any drag
    };
    for (const TapCase& c : cases)
        EXPECT_EQ(SmartTap(c), c.raised) << c.seconds << " s, " << c.travel << " px, time scale " << c.timeScale;
}

TEST(GestureHelperTest, TapLimitsAreInclusive) {
    // (6, 8) is exactly 10 pixels long and passes together with exactly 0.2 s. (6, 8.1) is about
    // 10.08 and fails on distance alone; the last case does not move and fails on time alone.
    EXPECT_TRUE(GestureHelper::IsTap(Vector2(0), Vector2(6, 8), 0.2f));
    EXPECT_FALSE(GestureHelper::IsTap(Vector2(0), Vector2(6, 8.1f), 0.2f));
    EXPECT_FALSE(GestureHelper::IsTap(Vector2(0), Vector2(0), 0.21f));
}

// The top part sinks in 0.1 s, stays 0.1 s of real time after the release, comes back in 0.1 s;
// leaving the button starts the return the same way. All on real time, so also while paused.
TEST(ButtonPressAnimationTest, SinksWhilePressedAndComesBackAfterAPause) {
    engine::RectTransform* top = nullptr;
    ButtonPressAnimation* press = nullptr;
    Bare b([&](engine::Scene& s) {
        engine::RectTransform* button = engine::RectTransform::Create(s, "Button", nullptr);
        top = engine::RectTransform::Create(s, "ButtonTopPart", button->transform());
        // A y of 40 is neither the rest height 24.5 nor the pressed height 6.4, so the first check
        // proves that the component moved the part.
        top->SetAnchoredPosition(Vector2(7, 40));
        press = button->gameObject()->AddComponent<ButtonPressAnimation>();
    });
    // No frame has been stepped yet, so the lookup and the move to rest happen while the scene
    // loads.
    EXPECT_EQ(top->anchoredPosition(), Vector2(7, 24.5f)) << "found by name and put at rest, keeping its x";
    engine::Time::SetTimeScale(0.0f);
    auto data = At(Vector2(0));
    // Four frames of 0.025 s make up one 0.1 s phase; the counts below stop clearly before or
    // after a phase ends, not on its edge.
    const double frame = 0.025;
    press->OnPointerDown(data);
    // Two frames are 0.05 s, halfway down, so the height must lie strictly between the two ends.
    b.engine.Step(frame);
    b.engine.Step(frame);
    EXPECT_GT(top->anchoredPosition().y, 6.4f);
    EXPECT_LT(top->anchoredPosition().y, 24.5f);
    b.engine.RunFrames(3, frame);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, 6.4f);

    press->OnPointerUp(data);
    // 0.075 s after the release is still within the 0.1 s pause. The seven frames that follow
    // bring it to 0.25 s, past the 0.2 s that pause and return take together.
    b.engine.RunFrames(3, frame);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, 6.4f) << "still down during the pause";
    b.engine.RunFrames(7, frame);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, 24.5f);

    press->OnPointerDown(data);
    b.engine.RunFrames(5, frame);
    // No OnPointerUp is sent in this round, so the exit alone has to start the return.
    press->OnPointerExit(data);
    b.engine.RunFrames(3, frame);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, 6.4f);
    b.engine.RunFrames(7, frame);
    EXPECT_FLOAT_EQ(top->anchoredPosition().y, 24.5f);
    EXPECT_FLOAT_EQ(top->anchoredPosition().x, 7.0f);
    engine::Time::SetTimeScale(1.0f);
}

TEST(ButtonPressAnimationTest, WithoutATopPartLogsOnce) {
    // Capturing starts before the scene is built, because the message is written during loading.
    testsupport::LogCapture log;
    Bare b([](engine::Scene& s) { engine::RectTransform::Create(s, "Button", nullptr)->gameObject()->AddComponent<ButtonPressAnimation>(); });
    EXPECT_TRUE(log.Contains("[ButtonPressAnimation] ButtonTopPart child not found!"));
}

// The raw value is clamped, not normalised by the slider's range.
TEST(SliderHandleRotationTest, TurnsSeventyDegreesAtOneAndBeyond) {
    engine::Slider* slider = nullptr;
    engine::RectTransform* handle = nullptr;
    Bare b([&](engine::Scene& s) {
        engine::RectTransform* bar = engine::RectTransform::Create(s, "Slider", nullptr);
        slider = bar->gameObject()->AddComponent<engine::Slider>();
        // With a range up to 2, a normalised 0.5 would be 0.25 and turn the handle 17.5 degrees;
        // the expected 35 shows that the raw value is used. The later value 2 is clamped to 1 and
        // gives 70.
        slider->SetMaxValue(2.0f);
        slider->SetValue(0.5f);
        handle = engine::RectTransform::Create(s, "Handle", bar->transform());
        handle->gameObject()->AddComponent<SliderHandleRotation>()->slider = slider;
    });
    b.engine.Step(1.0 / 60);
    // Euler angles come back as positive degrees, so a turn of -35 reads as 325 and needs 360
    // taken off. An unturned handle reads 0, which is why the last check does without this helper.
    auto zTurn = [&] { return engine::Quat::ToEuler(handle->transform()->localRotation()).z - 360.0f; };
    EXPECT_NEAR(zTurn(), -35.0f, 1e-3f) << "the value at start is applied at once";
    // No frame is stepped after this or the next change, so the handle has to turn within SetValue
    // itself.
    slider->SetValue(2.0f);
    EXPECT_NEAR(zTurn(), -70.0f, 1e-3f);
    slider->SetValue(0.0f);
    EXPECT_NEAR(engine::Quat::ToEuler(handle->transform()->localRotation()).z, 0.0f, 1e-3f);
}

TEST(VersionDisplayTest, DevelopmentBuildsSayDev) {
    for (const bool release : {false, true}) {
        engine::Text* text = nullptr;
        Bare b([&](engine::Scene& s) {
            // The flag is set while the scene is built, before the frame after which the text is
            // checked.
            s.CreateGameObject("ReleaseController")->AddComponent<ReleaseController>()->isRelease = release;
            engine::RectTransform* rt = engine::RectTransform::Create(s, "VersionText", nullptr);
            text = rt->gameObject()->AddComponent<engine::Text>();
            rt->gameObject()->AddComponent<VersionDisplay>()->versionText = text;
        });
        b.engine.Step(1.0 / 60);
        EXPECT_EQ(text->text(), release ? "v1.0" : "v1.0.DEV");
    }
    // Created after the loop, so it holds no lines from the two scenes above.
    testsupport::LogCapture log;
    Bare b([](engine::Scene& s) { s.CreateGameObject("Version")->AddComponent<VersionDisplay>(); });
    b.engine.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains("[VersionDisplay] Version Text is not assigned!"));
}

// A button's click and every change of a toggle play the sound type set on their component; a type
// the interface has no clip for plays nothing.
TEST(InterfaceSoundComponentsTest, ClicksAndToggleChangesPlayTheirSound) {
    for (const bool toggleCase : {false, true}) {
        for (const UISoundType type : {UISoundType::ButtonClick, UISoundType::ButtonExtra}) {
            // Bare would load its scene at once; here the audio system has to be added first, so
            // the engine is set up by hand.
            engine::Engine engine;
            engine::AudioSystemOptions options;
            options.mode = engine::AudioDeviceMode::Null;
            engine.AddSystem<engine::AudioSystem>(options);
            UIAudioManager* ui = nullptr;
            engine::Button* button = nullptr;
            engine::Toggle* toggle = nullptr;
            engine.LoadScene([&](engine::Scene& s) {
                ui = s.CreateGameObject("UIAudioManager")->AddComponent<UIAudioManager>();
                // ButtonExtra is the one type given a clip, which makes ButtonClick the silent
                // case.
                ui->soundEntries = {{UISoundType::ButtonExtra, AudioObjects::Clip("ui_extra")}};
                engine::GameObject* go = engine::RectTransform::Create(s, "Control", nullptr)->gameObject();
                if (toggleCase) {
                    toggle = go->AddComponent<engine::Toggle>();
                    go->AddComponent<UIToggleSound>()->soundType = type;
                } else {
                    button = go->AddComponent<engine::Button>();
                    go->AddComponent<UIButtonSound>()->soundType = type;
                }
            });
            // Gives the components a frame to start before the control is used.
            engine.Step(1.0 / 60);
            if (toggleCase) toggle->SetIsOn(true);
            else button->Press();
            engine.Step(1.0 / 60);
            // One comparison covers both outcomes: playing for ButtonExtra, silent for
            // ButtonClick.
            EXPECT_EQ(ui->audioSource->isPlaying(), type == UISoundType::ButtonExtra)
                << (toggleCase ? "toggle " : "button ") << static_cast<int>(type);
        }
    }
}

}  // namespace
