/*
 * Checks that a shared flag tells whether the pointer is over an area that blocks camera control,
 * and that steering obeys it. The fixture feeds pointer states straight to the interface, over two
 * areas that differ in one component, to test how the flag is set and cleared. The last test sends
 * real touches through a whole run and compares the steering target before and after two equal
 * drags.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/ui/PauseMenuManager.h"
#include "game/base/UICameraBlocker.h"
#include "tests/game/ui/UiTestScene.h"

using namespace game;
using engine::Vector2;

namespace {

// Takes the midpoint of two opposite corners, 0 and 2, and uses it directly as a screen position.
// The element needs a RectTransform, as the result is dereferenced unchecked.
Vector2 ScreenCentre(const engine::GameObject& element) {
    engine::Vector3 corners[4];
    element.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return Vector2((corners[0] + corners[2]) * 0.5f);
}

// Two areas that take pointer hits side by side, one with the blocker; the pointer is fed to the
// interface the way the game feeds it (touch rules: entered on the press or on moving onto an
// element, left when the touch ends or moves off).
class PointerBlockerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static and outlives the scene, so it is cleared before and after a test; a
        // leftover true would reach whatever runs next.
        UICameraBlocker::IsPointerOverUI = false;
        engine::Screen::SetSize(1080, 1920);
        ui = &engine.AddSystem<engine::UiSystem>();
        engine.LoadScene([this](engine::Scene& s) {
            engine::GameObject* canvas = s.CreateGameObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::CanvasScaler>();
            // The areas are 400 wide with their positions 600 apart, which leaves a gap of 200
            // between them, so a point in one is never in the other.
            blocker = Area(s, canvas, "Blocker", -300);
            blocker->AddComponent<UICameraBlocker>();
            plain = Area(s, canvas, "Plain", 300);
        });
        engine.Step(1.0 / 60);
    }
    void TearDown() override { UICameraBlocker::IsPointerOverUI = false; }
    engine::GameObject* Area(engine::Scene& s, engine::GameObject* canvas, const char* name, float x) {
        engine::RectTransform* rt = engine::RectTransform::Create(s, name, canvas->transform());
        rt->SetSizeDelta(Vector2(400, 400));
        rt->SetAnchoredPosition(Vector2(x, 0));
        // Both areas get an image, which makes the blocker component the one difference between
        // them.
        rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject();
    }
    // Hands the state to the interface at once, without stepping a frame, so the flag can be read
    // right after the call. Successive calls with pressed true are one touch that moves.
    void Pointer(engine::GameObject* over, bool pressed) {
        engine::PointerState state;
        state.position = over ? ScreenCentre(*over) : Vector2(540, 1800);
        state.pressed = pressed;
        ui->ProcessPointer(state);
    }

    engine::Engine engine;
    engine::UiSystem* ui = nullptr;
    engine::GameObject* blocker = nullptr;
    engine::GameObject* plain = nullptr;
};

TEST_F(PointerBlockerTest, TrueWhileThePointerIsOverABlocker) {
    Pointer(plain, true);
    EXPECT_FALSE(UICameraBlocker::IsPointerOverUI) << "an area without the blocker";
    Pointer(blocker, true);
    EXPECT_TRUE(UICameraBlocker::IsPointerOverUI) << "moved onto the blocker";
    Pointer(plain, true);
    EXPECT_FALSE(UICameraBlocker::IsPointerOverUI) << "moved off it";
    // Ends the first touch, so that the next call is a new press on the blocker and not a move
    // onto it.
    Pointer(plain, false);

    Pointer(blocker, true);
    EXPECT_TRUE(UICameraBlocker::IsPointerOverUI);
    Pointer(blocker, false);
    EXPECT_FALSE(UICameraBlocker::IsPointerOverUI) << "the touch ended";

    Pointer(blocker, true);
    ASSERT_TRUE(UICameraBlocker::IsPointerOverUI);
    // No pointer state is fed after this. The flag has to clear because the area is switched off;
    // if it waited for the pointer to leave, it would stay true.
    blocker->SetActive(false);
    EXPECT_FALSE(UICameraBlocker::IsPointerOverUI) << "its area went away under the finger";
}

// On the real scene, during a run: a drag that begins on the pause button does not steer; the
// same drag elsewhere does.
TEST(PointerBlockerRunTest, SteeringIgnoresADragOnThePauseButton) {
    RunTestScene s;
    uitest::RestartWithSettings(s);
    s.PressStart();
    s.RunUntil(s.Now(), 2.0);
    ASSERT_TRUE(s.Shown("PauseButton"));
    SmoothSwipeRotation& steer = *SmoothSwipeRotation::Instance;
    // If steering were off, the target would stay still for that reason and the first half of the
    // test would prove nothing.
    ASSERT_TRUE(steer.isActiveAndEnabled());

    const float before = steer.targetYRotation;
    const Vector2 button = ScreenCentre(*s.Find("PauseButton"));
    engine::Input::TouchDown(button);
    s.Frame();
    for (int i = 1; i <= 4; ++i) {
        // The offset is counted from the starting point, not from the last move: 5, 10, 15, then
        // 20 px to the left.
        engine::Input::TouchMove(button - Vector2(5.0f * static_cast<float>(i), 0));
        s.Frame();
    }
    EXPECT_TRUE(UICameraBlocker::IsPointerOverUI);
    EXPECT_FLOAT_EQ(steer.targetYRotation, before) << "20 px on the pause button turned the rig";
    engine::Input::TouchUp(button - Vector2(20, 0));
    s.Frame();
    s.Frame();
    EXPECT_FALSE(UICameraBlocker::IsPointerOverUI);
    // A drag of 20 px that ends on the button still counts as a click, so the game is now paused
    // and must be resumed before the second drag.
    ASSERT_EQ(engine::Time::timeScale(), 0.0f) << "the tap still paused the game";
    PauseMenuManager::Instance->OnResumeButtonClicked_Gameplay();
    s.Frame();

    // A new baseline is taken after the resume, so the second drag is measured by itself.
    const float resumed = steer.targetYRotation;
    engine::Input::TouchDown(Vector2(200, 400));
    s.Frame();
    for (int i = 1; i <= 4; ++i) {
        engine::Input::TouchMove(Vector2(200.0f - 5.0f * static_cast<float>(i), 400));
        s.Frame();
    }
    // A drag of 20 px to the left lowers the target by 1.4, which is 0.07 for each pixel.
    EXPECT_NEAR(steer.targetYRotation, resumed - 1.4f, 1e-3f) << "the same drag in the field steers";
    engine::Input::TouchUp(Vector2(180, 400));
    s.Frame();
}

}  // namespace
