/*
 * Drives the frame-time display, the font check, the click logger and three movement prototypes
 * through small scenes and compares their fields and log lines with fixed numbers. A test adds the
 * systems it needs, builds the scene inside LoadScene, steps the engine by a set time and then
 * reads the component through a raw pointer kept from the scene lambda. Such pointers hold only
 * while the engine lives. Screen size, input, physics settings and time scale are shared by the
 * whole process, so they are set before a scene that depends on them, and later tests rely on
 * changed values being put back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/base/ReleaseController.h"
#include "game/unused/TestCameraFollow.h"
#include "game/unused/TestPlaneMovement.h"
#include "game/unused/TestSmoothSwipeRotation.h"
#include "game/diagnostics/ZMyClickDebugger.h"
#include "game/diagnostics/ZMyFontchecker.h"
#include "tests/support/LogCapture.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- Frame-time display ----

struct FpsScene {
    // The screen size goes in before the scene is built, because the overlay's font size and box
    // are worked out from it. One step is run at the end, so the counter has had its first frame
    // when a test looks at it.
    explicit FpsScene(int release /* -1: no switch object */, int width = 540, int height = 960) {
        engine::Screen::SetSize(width, height);
        engine.AddSystem<engine::UiSystem>();
        engine.LoadScene([&](engine::Scene& s) {
            // Three states come out of one number: -1 creates no object, 0 creates a switch with
            // isRelease false, and 1 creates one with isRelease true. The switch is created ahead
            // of the counter.
            if (release >= 0) s.CreateGameObject("Release")->AddComponent<ReleaseController>()->isRelease = release == 1;
            fps = s.CreateGameObject("FPSCounter")->AddComponent<FPSCounter>();
        });
        engine.Step(1.0 / 60);
    }
    // The size outlives the engine, so the 1080 x 1920 of the portrait test would otherwise carry
    // over into the next test.
    ~FpsScene() { engine::Screen::SetSize(540, 960); }
    // A missing overlay counts as not shown. activeInHierarchy also covers a parent that was
    // switched off, which activeSelf would not.
    bool Shown() const { return fps->overlayText() && fps->overlayText()->gameObject()->activeInHierarchy(); }
    engine::Engine engine;
    // Points into the engine's scene and is filled by the constructor's lambda, so it must not be
    // used once the engine is gone.
    FPSCounter* fps = nullptr;
};

struct ReleaseCase {
    int release;
    bool shown;
};

class FpsReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

// Hidden only where a release switch is set; the toggle flips it either way.
TEST_P(FpsReleaseTest, ShownOutsideReleaseBuildsAndToggled) {
    FpsScene s(GetParam().release);
    EXPECT_EQ(s.fps->displayFPS, GetParam().shown);
    EXPECT_EQ(s.Shown(), GetParam().shown);
    // The toggle is followed by a step before the overlay is read, so the counter may apply the
    // change in its next frame rather than at once.
    s.fps->ToggleFpsDislpay();
    s.engine.Step(1.0 / 60);
    EXPECT_EQ(s.Shown(), !GetParam().shown);
}

// A scene with no switch (-1) has to behave like one whose switch is off (0): both show the
// display, and only 1 starts hidden.
INSTANTIATE_TEST_SUITE_P(Builds, FpsReleaseTest,
                         ::testing::Values(ReleaseCase{1, false}, ReleaseCase{0, true}, ReleaseCase{-1, true}));

// The smoothed frame time, written in white, 2 % of the screen high, 10 pixels from the left
// and bottom edges.
TEST(FpsCounterTest, TextSizeAndPlaceOnAPortraitScreen) {
    FpsScene s(-1, 1080, 1920);
    // The average closes a tenth of the gap each frame, so after 240 frames only 0.9^240, about
    // 1e-11, of the starting error is left. Fewer steps could leave the text short of 16.7 ms.
    for (int i = 0; i < 240; ++i) s.engine.Step(1.0 / 60);
    EXPECT_NEAR(s.fps->deltaTime, 1.0f / 60, 1e-4f);
    engine::Text* text = s.fps->overlayText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "16.7 ms (60 fps)");
    // Two percent of 1920 is 38.4, and the size is expected as the whole number 38. The box height
    // below has to agree with it.
    EXPECT_EQ(text->fontSize(), 38.0f);
    EXPECT_EQ(text->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(text->horizontalAlignment(), engine::HorizontalAlignment::Left);
    EXPECT_EQ(text->verticalAlignment(), engine::VerticalAlignment::Bottom);
    Vector3 corners[4];
    // Corner 0 is the bottom left and corner 2 the top right, so their difference is the width and
    // height. The box is a full screen wide but starts at x = 10, so it ends at 1090; the
    // left-aligned text is placed by the left edge alone.
    text->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 10.0f, 0.01f);
    EXPECT_NEAR(corners[0].y, 10.0f, 0.01f);
    EXPECT_NEAR(corners[2].x - corners[0].x, 1080.0f, 0.01f);
    EXPECT_NEAR(corners[2].y - corners[0].y, 38.0f, 0.01f);
}

TEST(FpsCounterTest, AverageMovesATenthOfTheWayEachFrame) {
    FpsScene s(-1);
    // Read after the constructor's step, so the check does not depend on the value the average
    // starts from. With 0.02 here, a frame of 0.1 s would give 0.02 + 0.08 * 0.1 = 0.028.
    const float before = s.fps->deltaTime;
    s.engine.Step(0.1);
    EXPECT_NEAR(s.fps->deltaTime, before + (0.1f - before) * 0.1f, 1e-6f);
}

TEST(FpsCounterTest, FormatOfTheText) {
    // The time is in seconds and is shown in milliseconds with one decimal, next to its reciprocal
    // as a whole number: 0.04 s gives 40.0 ms and 1 / 0.04 = 25 fps. A frame time of zero has no
    // finite rate and must print the infinity sign.
    EXPECT_EQ(FPSCounter::FormatFrameTime(1.0f / 60), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSCounter::FormatFrameTime(0.04f), "40.0 ms (25 fps)");
    EXPECT_EQ(FPSCounter::FormatFrameTime(0.008f), "8.0 ms (125 fps)");
    EXPECT_EQ(FPSCounter::FormatFrameTime(0.0f), "0.0 ms (\xE2\x88\x9E fps)");
}

// ---- Font check ----

TEST(FontCheckerTest, TheLettersAreTheTwoHundredFortyOneInOrder) {
    const std::u32string letters = ZMyFontchecker::Letters();
    ASSERT_EQ(letters.size(), 241u);
    EXPECT_EQ(letters.front(), U'A');
    // Fifty-two letters come before this one, as many as A to Z and a to z together. The last
    // entry, 0x00DF, has a lower code than others could have, so the order is the list's own and
    // not to be replaced by sorting.
    EXPECT_EQ(letters[52], char32_t(0x00C0));
    EXPECT_EQ(letters.back(), char32_t(0x00DF));
    EXPECT_EQ(letters.find(char32_t(0x00D7)), std::u32string::npos) << "the multiplication sign is no letter";
    EXPECT_EQ(letters.find(char32_t(0x0138)), std::u32string::npos);
}

// Runs the checker for one frame on the given font and returns the characters it reported, in the
// order they were logged. The capture is declared before the engine, so it is listening from the
// scene load on and is destroyed after the engine.
std::vector<std::string> MissingLines(const std::shared_ptr<engine::FontAsset>& font) {
    testsupport::LogCapture log;
    engine::Engine e;
    e.LoadScene([&](engine::Scene& s) { s.CreateGameObject("Check")->AddComponent<ZMyFontchecker>()->fontAsset = font; });
    e.Step(1.0 / 60);
    std::vector<std::string> lines;
    // rfind with a start of 0 can match only at the beginning, which makes it a prefix test. The
    // prefix is 36 characters long, so substr(36) leaves just the reported character.
    for (const auto& l : log.lines)
        if (l.text.rfind("[ZMyFontchecker] Missing character: ", 0) == 0) lines.push_back(l.text.substr(36));
    return lines;
}

TEST(FontCheckerTest, CoveringFontLogsNothingAndAnotherScriptsFontLogsItsGaps) {
    // The lookup can come back empty when a font is not available, and then the test is skipped
    // rather than failed.
    auto latin = engine::FontCatalog::Shared().GetFontAsset("Noto Sans");
    auto arabic = engine::FontCatalog::Shared().GetFontAsset("Noto Sans Arabic");
    if (!latin || !arabic) GTEST_SKIP() << "Noto Sans and Noto Sans Arabic are needed";
    EXPECT_TRUE(MissingLines(latin).empty());
    const std::vector<std::string> gaps = MissingLines(arabic);
    // A lower bound is used instead of all 241, which leaves room for characters the font does
    // cover. The first and last entries then show that the gaps are logged in the order of the
    // letter list.
    ASSERT_GT(gaps.size(), 200u) << "its own face has no Latin letters";
    EXPECT_EQ(gaps.front(), "A");
    EXPECT_EQ(gaps.back(), "\xC3\x9F");  // the sharp s comes last
}

// ---- Click logger ----

class ClickDebuggerTest : public ::testing::Test {
protected:
    // The static settings are reset before the systems and the scene exist, so nothing left by
    // another test reaches them. The closing step gives the physics world and the layout one frame
    // before a test asks what lies under a point.
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine::Physics::ResetSettings();
        e.AddSystem<engine::InputSystem>();
        e.AddSystem<engine::PhysicsWorld>();
        e.AddSystem<engine::UiSystem>();
        e.LoadScene([&](engine::Scene& s) {
            engine::GameObject* camObj = s.CreateGameObject("Camera");
            // From z = -10 the camera looks along +z at the crate, a cube with sides of 2 at the
            // origin, so the screen centre (270, 480) falls on it.
            camObj->transform()->SetPosition(Vector3(0, 0, -10));
            auto* cam = camObj->AddComponent<engine::Camera>();
            s.CreateGameObject("Crate")->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f));
            // A button-sized element at the top of the screen.
            engine::GameObject* canvas = s.CreateGameObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
            // With constant pixel size a canvas unit is one pixel, so the button's numbers can be
            // compared directly with press positions.
            scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
            engine::RectTransform* button = engine::RectTransform::Create(s, "Button", canvas->transform());
            // Both anchors sit at the top centre, (270, 960) on this screen. The offset of -100
            // puts the button's centre at (270, 860), and its size of 200 x 100 makes it cover x
            // 170 to 370 and y 810 to 910.
            button->SetAnchors(Vector2(0.5f, 1.0f), Vector2(0.5f, 1.0f));
            button->SetSizeDelta(Vector2(200, 100));
            button->SetAnchoredPosition(Vector2(0, -100));
            button->gameObject()->AddComponent<engine::Image>();
            debugger = s.CreateGameObject("ClickDebugger")->AddComponent<ZMyClickDebugger>();
            debugger->camToDebug = cam;
        });
        e.Step(1.0 / 60);
    }
    // Input state is static, so a touch left down here would still be held in the next test.
    void TearDown() override { engine::Input::Reset(); }
    engine::Engine e;
    ZMyClickDebugger* debugger = nullptr;
};

TEST_F(ClickDebuggerTest, NamesWhatAPressLandsOn) {
    // Describe is called directly, with no press and no frame: the first point is the button's
    // centre, the second the crate's, and the third misses both. Positions are written with two
    // decimals, 30.5 as 30.50.
    EXPECT_EQ(debugger->Describe(Vector2(270, 860)), "[ClickDebugger] Clicked on UI at (270.00, 860.00)");
    EXPECT_EQ(debugger->Describe(Vector2(270, 480)), "[ClickDebugger] Clicked on 3D object: Crate");
    EXPECT_EQ(debugger->Describe(Vector2(30.5f, 40.25f)), "[ClickDebugger] Clicked on empty space at (30.50, 40.25)");
}

// One line per new press; holding and releasing log nothing more.
TEST_F(ClickDebuggerTest, LogsEachNewPressOnce) {
    testsupport::LogCapture log;
    // The touch stays down over two steps and is released before the third, so a logger that
    // reacted to the held state or to the release would write more than one line.
    engine::Input::TouchDown(Vector2(270, 480));
    e.Step(1.0 / 60);
    e.Step(1.0 / 60);
    engine::Input::TouchUp(Vector2(270, 480));
    e.Step(1.0 / 60);
    int lines = 0;
    // The comparison binds tighter than +=, so each line adds 1 when it begins with the prefix and
    // 0 otherwise.
    for (const auto& l : log.lines) lines += l.text.rfind("[ZMyClickDebugger] [ClickDebugger]", 0) == 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("[ZMyClickDebugger] [ClickDebugger] Clicked on 3D object: Crate"));
}

// ---- Early prototypes ----

TEST(PrototypeTest, CameraFollowSitsBehindAndAboveThePlayerTurnedWithItsYaw) {
    engine::Engine e;
    engine::GameObject* player = nullptr;
    TestCameraFollow* follow = nullptr;
    e.LoadScene([&](engine::Scene& s) {
        player = s.CreateGameObject("Player");
        // A yaw of 90 degrees turns the player from +z to +x, so the place behind it lies on the
        // negative x side.
        player->transform()->SetPositionAndRotation(Vector3(1, 0, 2), engine::Quat::Euler(0, 90, 0));
        follow = s.CreateGameObject("Camera")->AddComponent<TestCameraFollow>();
        follow->player = player;
        // Created after the first follower, so it finds Instance already taken and has to give
        // way.
        s.CreateGameObject("SecondCamera")->AddComponent<TestCameraFollow>();
    });
    e.Step(1.0 / 60);
    ASSERT_EQ(TestCameraFollow::Instance.get(), follow);
    // The search covers inactive objects too, so merely switching the second copy off would not
    // pass.
    EXPECT_FALSE(e.scene().FindIncludingInactive("SecondCamera")) << "a second copy removes its object";
    // The camera stands 37 units away at 45 degrees, so the distance back and the height are both
    // 37 * 0.7071, about 26.16. For the player at (1, 0, 2) that puts it near (-25.16, 26.16, 2).
    const float d = 37.0f * std::sqrt(0.5f);
    const Vector3 p = follow->transform()->position();
    EXPECT_NEAR(p.x, 1.0f - d, 1e-3f);  // behind a player facing +x
    EXPECT_NEAR(p.y, d, 1e-3f);
    EXPECT_NEAR(p.z, 2.0f, 1e-3f);
    const Vector3 toPlayer = glm::normalize(player->transform()->position() - p);
    // Both vectors have length 1, so a dot product of 1 means that the camera looks straight at
    // the player.
    EXPECT_NEAR(glm::dot(follow->transform()->forward(), toPlayer), 1.0f, 1e-4f);
}

TEST(PrototypeTest, PlaneMovementGoesAlongItsFacingOnScaledTime) {
    engine::Engine e;
    TestPlaneMovement* move = nullptr;
    engine::Animator* animator = nullptr;
    e.LoadScene([&](engine::Scene& s) {
        move = s.CreateGameObject("Rig")->AddComponent<TestPlaneMovement>();
        move->transform()->SetEulerAngles(Vector3(0, 90, 0));
        animator = s.CreateGameObject("Egg")->AddComponent<engine::Animator>();
        move->eggAnimator = animator;
    });
    e.Step(1.0 / 60);
    // Taken after the first step, since that frame may already have moved the rig. One second at
    // the default speed then adds 7 units along +x.
    const Vector3 start = move->transform()->position();
    e.RunSeconds(1.0);
    EXPECT_NEAR(move->transform()->position().x - start.x, 7.0f, 0.05f);
    EXPECT_NEAR(move->transform()->position().z, 0.0f, 1e-4f);
    // The animation speed goes with the movement speed at a twentieth of it: 7 gives 0.35, and the
    // 2 set below gives 0.1.
    EXPECT_FLOAT_EQ(animator->speed, 0.35f);
    move->SetSpeed(2.0f);
    // The time scale is static and must return to 1 before the test ends. The tolerance of 0.15
    // below is wider than one frame's way, 7 / 60 or about 0.117, while a second of unpaused
    // movement would clearly break it.
    engine::Time::SetTimeScale(0.0f);
    e.RunSeconds(1.0);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(move->transform()->position().x - start.x, 7.0f, 0.15f) << "no way made while paused";
    // SetSpeed reaches the animator even though the time scale was 0 during the steps that
    // followed it.
    EXPECT_FLOAT_EQ(animator->speed, 0.1f);
}

// Holding the right edge adds maxRotationSpeed degrees a frame to the target; the yaw follows
// without passing it; reset snaps back to the starting yaw.
TEST(PrototypeTest, SmoothSwipeRotationTurnsTowardsTheHeldSide) {
    engine::Screen::SetSize(540, 960);
    engine::Input::Reset();
    engine::Engine e;
    e.AddSystem<engine::InputSystem>();
    TestSmoothSwipeRotation* steer = nullptr;
    e.LoadScene([&](engine::Scene& s) {
        steer = s.CreateGameObject("Rig")->AddComponent<TestSmoothSwipeRotation>();
        steer->transform()->SetEulerAngles(Vector3(10, 30, 0));
    });
    e.Step(1.0 / 60);
    // The starting yaw is taken from the transform, not from a default, and is what ResetRotation
    // goes back to.
    EXPECT_FLOAT_EQ(steer->initialYRotation, 30.0f);
    EXPECT_TRUE(engine::Input::touchTrackingEnabled());
    engine::Input::TouchDown(Vector2(540, 480));
    for (int i = 0; i < 10; ++i) e.Step(1.0 / 60);
    // Ten held frames add 10 * 1.12 degrees to the starting 30, so the target is 41.2. The
    // addition goes by frames and not by seconds.
    EXPECT_NEAR(steer->targetYRotation, 30.0f + 10 * 1.12f, 1e-3f);
    const float yaw = steer->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 30.0f);
    EXPECT_LT(yaw, steer->targetYRotation);
    EXPECT_NEAR(steer->transform()->eulerAngles().x, 10.0f, 1e-3f) << "pitch kept";
    engine::Input::TouchUp(Vector2(540, 480));
    e.Step(1.0 / 60);
    // The yaw is read straight after the call with no step between, so the reset has to write the
    // transform itself. The smoothing velocity must be cleared as well, or the next frame would
    // carry on the old turn.
    steer->ResetRotation();
    EXPECT_NEAR(steer->transform()->eulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(steer->currentYVelocity, 0.0f);
    engine::Input::Reset();
}

}  // namespace
