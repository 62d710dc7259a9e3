/*
 * Runs small scenes and the full run scene frame by frame and checks the camera code by its
 * visible results: poses, viewport rectangles, active flags, log lines and render target storage.
 * The follow, orbit and switcher tests share rigs that build a scene in a load callback and step
 * one frame before a test touches anything. The tests then call the component, advance simulated
 * time by frames or seconds, and compare. Expected values are mostly worked out beside the
 * assertion from the same geometry. Screen size and time scale are static state that outlives an
 * engine, so some tests set them explicitly or put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "game/presentation/CameraDynamicRatioSetter.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraSwitcher.h"
#include "game/presentation/CircularCameraMovement.h"
#include "game/presentation/SecondCameraPictureGate.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/support/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameSessionManager.h"

using namespace game;
using engine::Vector3;

namespace {

// Compares each axis on its own, so the tolerance is per component and not a distance. The checks
// are non-fatal: all three axes are reported and the calling test goes on. A failure points at
// these lines, so the text in what is the way to tell which call it came from.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// ---- Follow camera ----

class FollowCameraTest : public ::testing::Test {
protected:
    // The follow component gets its player inside the load callback, before the first frame runs.
    // The look target is created but not handed to the component; the death-view tests do that
    // themselves.
    void SetUp() override {
        engine.LoadScene([this](engine::Scene& s) {
            rig = s.CreateGameObject("Rig");
            camera = s.CreateGameObject("Camera");
            camera->transform()->SetPositionAndRotation(Vector3(3, 10, -30), engine::Quat::Identity());
            follow = camera->AddComponent<CameraFollow>();
            follow->player = rig;
            target = s.CreateGameObject("LookTarget");
            target->transform()->SetPosition(Vector3(5, 0, 40));
        });
        engine.Step(1.0 / 60);
    }
    // The scene built in this engine holds the objects, and the pointers below only refer to them.
    // A test that destroys one, as the removed-target test does, must not use its pointer after
    // the next frame.
    engine::Engine engine;
    engine::GameObject* rig = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* target = nullptr;
    CameraFollow* follow = nullptr;
};

// Frame counting carries this test. The glide lasts 0.5 s and each frame uses the time elapsed
// before it, so the first frame shows time 0, the 16th shows 15/60 = 0.25 s, and the 32nd shows
// 31/60 = 0.517 s, just past the end.
TEST_F(FollowCameraTest, StartTransitionReachesTheChasePoseInHalfASecondThenKeepsTheOffsetInTheRigFrame) {
    engine.RunSeconds(0.5);
    ExpectNear(camera->transform()->position(), Vector3(3, 10, -30), 1e-5f, "the menu leaves the camera alone");

    follow->SetGameStarted(true);
    engine.Step(1.0 / 60);
    ExpectNear(camera->transform()->position(), Vector3(3, 10, -30), 1e-4f, "the glide starts where the camera stands");
    engine.RunFrames(15);
    const Vector3 mid = camera->transform()->position();
    // Halfway in time the height must have left 10 clearly on its way to about 14.14. The bound is
    // loose so that it does not fix the easing curve.
    EXPECT_GT(mid.y, 10.5f);
    EXPECT_FALSE(follow->initialTransitionComplete);
    engine.RunFrames(16);
    ASSERT_TRUE(follow->initialTransitionComplete);
    // A chase distance of 20 at 45 degrees splits evenly into height and setback: 20 * 0.7071 =
    // 14.14 for both.
    const float d = 20.0f * std::cos(45.0f * engine::Mathf::Deg2Rad);
    ExpectNear(camera->transform()->position(), Vector3(0, d, -d), 1e-3f, "chase pose behind and above the rig");
    // The rig still stands unturned at the origin here, so the offset in its own frame has the
    // same numbers as the camera's world position. The turn below tells the two apart.
    ExpectNear(follow->initialOffsetLocal, Vector3(0, d, -d), 1e-3f, "offset from the rig");

    // The rig turns right by 90 degrees and moves: the camera settles behind it in its own frame.
    rig->transform()->SetPositionAndRotation(Vector3(50, 0, 20), engine::Quat::Euler(0, 90, 0));
    engine.RunSeconds(1.0);
    // A yaw of 90 degrees carries the local offset (0, d, -d) to (-d, d, 0) in the world. Added to
    // the rig at (50, 0, 20) this gives about (35.86, 14.14, 20). The tolerance is wider than
    // before because the follow approaches this pose over time.
    ExpectNear(camera->transform()->position(), Vector3(50 - d, d, 20), 0.05f, "offset turned with the rig");
    const Vector3 toRig = glm::normalize(Vector3(50, 0, 20) - camera->transform()->position());
    // A dot product of 0.999 between unit vectors allows the view to be about 2.6 degrees off the
    // rig.
    EXPECT_GT(glm::dot(camera->transform()->forward(), toRig), 0.999f) << "looks at the rig";
}

TEST_F(FollowCameraTest, PausedTransitionStandsStill) {
    follow->SetGameStarted(true);
    engine.RunFrames(5);
    engine::Time::SetTimeScale(0.0f);
    // The glide places the camera for the time elapsed before the frame, so one frame still lands.
    engine.Step(1.0 / 60);
    // The reference pose is read after the first paused frame, because that frame may still move
    // the camera by the time gathered before the pause.
    const Vector3 before = camera->transform()->position();
    engine.RunFrames(60);
    ExpectNear(camera->transform()->position(), before, 1e-6f, "no motion at time scale 0");
    // The time scale is static, so leaving it at 0 would freeze whatever runs next. The check
    // above is non-fatal, which means this line is reached even when it fails.
    engine::Time::SetTimeScale(1.0f);
    // Part of the 0.5 s glide was already spent before the pause, so 0.6 s more is enough to
    // finish it.
    engine.RunSeconds(0.6);
    EXPECT_TRUE(follow->initialTransitionComplete);
}

TEST_F(FollowCameraTest, DeathViewGlidesAboveTheTargetAndPitchesDownOnly) {
    // The target lies straight ahead at yaw 0, while the camera starts at yaw 30. A view that
    // turned to face the target would therefore lose its 30 degrees, and the heading check below
    // would catch it.
    camera->transform()->SetPositionAndRotation(Vector3(5, 8, 20), engine::Quat::Euler(20, 30, 0));
    follow->SetDeathLookTarget(target->transform());
    follow->SetDeathViewAngle(45.0f);
    follow->SetFollowPlayer(false);
    engine.RunSeconds(6.0);
    const Vector3 e = camera->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 45.0f, 0.2f) << "pitch reaches the death-view angle";
    EXPECT_NEAR(e.y, 30.0f, 1e-3f) << "heading never turns";
    // The death-view distance of 11.5 at 45 degrees gives 11.5 * 0.7071 = 8.13, used both as
    // setback and as height.
    const float back = 11.5f * std::cos(45.0f * engine::Mathf::Deg2Rad);
    // The setback follows the camera's kept heading, not the line to the target. At yaw 30 it is
    // (-4.07, 0, -7.04), so the expected pose is about (0.93, 8.13, 32.96).
    const Vector3 expected = Vector3(5, 0, 40) + engine::Quat::Euler(0, 30, 0) * Vector3(0, 0, -back) + Vector3(0, back, 0);
    ExpectNear(camera->transform()->position(), expected, 0.3f, "8.13 back along its heading and 8.13 up");

    // Settled: nothing moves, even when the target moves away.
    target->transform()->SetPosition(Vector3(100, 0, 100));
    const Vector3 settled = camera->transform()->position();
    engine.RunSeconds(0.5);
    ExpectNear(camera->transform()->position(), settled, 1e-6f, "a settled death view stays");

    // A new angle starts it again.
    follow->SetDeathViewAngle(90.0f);
    // One frame is enough to show that the glide has restarted; the pose it would reach at 90
    // degrees is not checked here.
    engine.Step(1.0 / 60);
    EXPECT_GT(glm::length(camera->transform()->position() - settled), 0.01f);
}

TEST_F(FollowCameraTest, DeathViewWithoutATargetLeavesTheCamera) {
    follow->SetFollowPlayer(false);
    engine.RunSeconds(1.0);
    ExpectNear(camera->transform()->position(), Vector3(3, 10, -30), 1e-6f, "no target, no motion");
    follow->SetDeathLookTarget(target->transform());
    engine::Destroy(target);
    engine.Step(1.0 / 60);  // the removal lands at the end of this frame
    // Read after the removal frame, since the target still exists during that frame and the camera
    // may move towards it.
    const Vector3 afterRemoval = camera->transform()->position();
    engine.RunSeconds(1.0);
    ExpectNear(camera->transform()->position(), afterRemoval, 1e-6f, "a removed target, no motion");
}

// ---- Menu orbit camera ----

struct OrbitRig {
    // The callback captures by reference and fills the members while the scene loads. The camera's
    // position is set before the orbit component is added, so the component finds its starting
    // radius and angles already in place.
    explicit OrbitRig(const Vector3& cameraPosition) {
        engine.LoadScene([&](engine::Scene& s) {
            focus = s.CreateGameObject("Focus");
            camera = s.CreateGameObject("MenuCamera");
            camera->transform()->SetPosition(cameraPosition);
            orbit = camera->AddComponent<CircularCameraMovement>();
            orbit->target = focus;
        });
        engine.Step(1.0 / 60);
    }
    // Measures the heading around the world origin, which equals the heading around the focus only
    // while the focus stays there. A camera at (30, 10, 0) reads 0 degrees, and the result jumps
    // between 180 and -180, so compare two headings through DeltaAngle.
    float HeadingDegrees() const {
        const Vector3 d = camera->transform()->position();
        return std::atan2(d.z, d.x) * engine::Mathf::Rad2Deg;
    }
    engine::Engine engine;
    engine::GameObject* focus = nullptr;
    engine::GameObject* camera = nullptr;
    CircularCameraMovement* orbit = nullptr;
};

// After the idle rotation has gone round several times, the glide back turns by at most 180
// degrees, the shorter way, and never past the start heading.
TEST(OrbitCameraTest, ReturnTakesTheShortWayWithoutOvershoot) {
    struct Case {
        float offsetDegrees;  // where the idle rotation left the camera, past whole turns
        float expectedSign;   // direction of the glide back
    };
    // The cases sit on both sides of the half turn. From 170 the short way back is -170; 190 is
    // the same heading as -170, so the way back is +170; from -30 it is +30.
    for (const Case c : {Case{170.0f, -1.0f}, Case{190.0f, +1.0f}, Case{-30.0f, +1.0f}}) {
        OrbitRig r(Vector3(30, 10, 0));
        CircularCameraMovement* orbit = r.orbit;
        orbit->ForceIdleRotation();
        // Three whole turns plus the offset, by the idle rotation itself.
        const float turnRadians = (3 * 360.0f + c.offsetDegrees) * engine::Mathf::Deg2Rad;
        // Speed is in radians per second, and the 120 frames that follow make 2 s, hence the
        // division by two. For the 170 case the turn is 3 * 360 + 170 = 1250 degrees, about 21.8
        // radians.
        orbit->idleRotationSpeed = turnRadians / 2.0f;
        r.engine.RunFrames(120);
        orbit->idleRotationSpeed = 0.0f;
        // The orbit angle is expected to keep its whole turns instead of wrapping, which is what
        // makes an unwinding glide possible and the short-way check below meaningful.
        EXPECT_NEAR(orbit->horizontalAngleRadians(), turnRadians, 0.05f) << c.offsetDegrees;
        const float start = r.HeadingDegrees();

        orbit->MoveToInitialTransform();
        std::vector<float> path;
        // A slow device: 0.07 s frames do not divide the 0.5 s glide.
        for (int i = 0; i < 12; ++i) {
            r.engine.Step(0.07);
            // Stores the signed turn since the glide began rather than the raw heading, so
            // crossing the 180 degree seam does not look like a jump.
            path.push_back(engine::Mathf::DeltaAngle(start, r.HeadingDegrees()));
        }
        const float wanted = engine::Mathf::DeltaAngle(start, 0.0f);
        for (float moved : path) {
            // Multiplying by the expected sign makes a turn in the right direction positive in
            // every case; the small allowance covers rounding.
            EXPECT_GE(moved * c.expectedSign, -1e-4f) << "turns the short way for " << c.offsetDegrees;
            EXPECT_LE(std::fabs(moved), std::fabs(wanted) + 1e-4f) << "never past the start heading";
        }
        EXPECT_NEAR(r.HeadingDegrees(), 0.0f, 1e-3f);
        EXPECT_TRUE(orbit->isDraggingEnabled());
    }
}

TEST(OrbitCameraTest, TopViewTwiceKeepsTheEarlierHeightForTheDescent) {
    OrbitRig r(Vector3(30, 10, 0));
    CircularCameraMovement* orbit = r.orbit;
    engine::Engine& engine = r.engine;
    const float height = orbit->verticalAngleRadians();
    orbit->SetToTopView();
    // The second call arrives when the camera is already at the top. If it saved the current angle
    // again, the top angle would replace the earlier height and the descent would have nowhere to
    // go.
    orbit->SetToTopView();
    EXPECT_FLOAT_EQ(orbit->verticalAngleRadians(), CircularCameraMovement::kTopViewAngle);
    EXPECT_FALSE(orbit->isDraggingEnabled());
    orbit->StartTransition();
    // After 1.0 s the descent must still be under way, and after 2.1 s in total it must have ended
    // exactly at the earlier height. The two checks bracket its duration.
    engine.RunSeconds(1.0);
    EXPECT_GT(orbit->verticalAngleRadians(), height);
    engine.RunSeconds(1.1);
    EXPECT_NEAR(orbit->verticalAngleRadians(), height, 1e-6f);
    EXPECT_TRUE(orbit->isDraggingEnabled());
}

TEST(OrbitCameraTest, ZeroRadiusLeavesTheCameraStillWithOneLine) {
    // Capturing starts before the rig is built, so a line logged while the scene loads or during
    // its first frame counts too.
    testsupport::LogCapture log;
    // The camera stands exactly on its focus, so there is no direction between them to orbit
    // along, and normalising that offset would divide by zero.
    OrbitRig r(Vector3(0, 0, 0));
    CircularCameraMovement* orbit = r.orbit;
    engine::Engine& engine = r.engine;
    engine::GameObject* camera = r.camera;
    orbit->ForceIdleRotation();
    orbit->MoveToInitialTransform();
    orbit->SetToTopView();
    engine.RunSeconds(1.0);
    const Vector3 p = camera->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    ExpectNear(p, Vector3(0, 0, 0), 0.0f, "the camera stays where it is");
    int lines = 0;
    // Each matching line adds 1. A total of one shows that neither the three calls nor the second
    // of frames repeats the message.
    for (const auto& l : log.lines) lines += l.text.find("[CircularCameraMovement]") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// ---- Viewport fit ----

TEST(ViewportFitTest, FitsNineBySixteenWithBars) {
    // The expected rectangles come from dividing the aspect ratios. 1080x2400 is 0.45, and 0.45 /
    // 0.5625 = 0.8 of the height with bars of 0.1. 1536x2048 is 0.75, and 0.5625 / 0.75 = 0.75 of
    // the width with bars of 0.125.
    struct Case {
        int w, h;
        engine::Rect expected;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1, 1}},
        {1080, 2400, {0, 0.1f, 1, 0.8f}},
        {1536, 2048, {0.125f, 0, 0.75f, 1}},
    };
    engine::Screen::SetSize(540, 960);
    for (const Case& c : cases) {
        engine::Engine engine;
        engine.AddSystem<engine::UiSystem>();
        engine.AddSystem<engine::RenderSystem>();
        engine::Screen::SetSize(c.w, c.h);
        engine::Camera* cam = nullptr;
        engine.LoadScene([&](engine::Scene& s) {
            engine::GameObject* go = s.CreateGameObject("Camera");
            cam = go->AddComponent<engine::Camera>();
            go->AddComponent<CameraDynamicRatioSetter>();
        });
        engine.Step(1.0 / 60);
        EXPECT_NEAR(cam->rect.x, c.expected.x, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->rect.y, c.expected.y, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->rect.width, c.expected.width, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(cam->rect.height, c.expected.height, 1e-5f) << c.w << "x" << c.h;
    }
    // The last case left the static screen size at 1536x2048; this sets a 9:16 size again for what
    // runs afterwards.
    engine::Screen::SetSize(1080, 1920);
    // A window that reports no size yet keeps the whole screen instead of dividing by zero.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1080, 0}, std::pair{0, 1920}}) {
        const engine::Rect r = CameraDynamicRatioSetter::ViewportFor(w, h, 0.5625f);
        EXPECT_EQ(r, (engine::Rect{0, 0, 1, 1})) << w << "x" << h;
    }
}

// ---- Camera switcher ----

struct SwitcherRig {
    engine::Engine engine;
    engine::GameObject* objects[4] = {};  // main camera, menu camera, game light, menu light
    CameraSwitcher* switcher = nullptr;
    // Taking the array by reference fixes its length at four and lets a test pass a braced list.
    // All four objects are created whatever the flags say; a flag decides only whether the
    // component is added and assigned to the switcher.
    explicit SwitcherRig(const bool (&set)[4]) {
        engine.LoadScene([&](engine::Scene& s) {
            const char* names[4] = {"MainCam", "MenuCam", "GameLight", "MenuLight"};
            for (int i = 0; i < 4; ++i) objects[i] = s.CreateGameObject(names[i]);
            switcher = s.CreateGameObject("Switcher")->AddComponent<CameraSwitcher>();
            if (set[0]) switcher->mainCamera = objects[0]->AddComponent<engine::Camera>();
            if (set[1]) switcher->menuCamera = objects[1]->AddComponent<engine::Camera>();
            if (set[2]) switcher->gameLight = objects[2]->AddComponent<engine::Light>();
            if (set[3]) switcher->menuLight = objects[3]->AddComponent<engine::Light>();
        });
        engine.Step(1.0 / 60);
    }
    // One digit per object in the order of the array, so 1010 means main camera and game light on,
    // menu camera and menu light off. It reads each object's own flag and covers unassigned
    // objects too, which shows that they were left alone.
    std::string States() const {
        std::string out;
        for (engine::GameObject* o : objects) out += o->activeSelf() ? '1' : '0';
        return out;
    }
};

// Each operation switches the objects of its column and leaves the others; the enable and
// disable pairs skip what is unset, the show-only pair needs all four and otherwise changes nothing.
TEST(CameraSwitcherTest, OperationsSwitchTheirObjectsAndSkipWhatIsUnset) {
    struct Case {
        const char* name;
        void (CameraSwitcher::*op)();
        bool set[4];
        const char* before;  // main camera, menu camera, game light, menu light
        const char* after;
    };
    const Case cases[] = {
        {"ShowOnlyMainCamera", &CameraSwitcher::ShowOnlyMainCamera, {1, 1, 1, 1}, "0101", "1010"},
        {"ShowOnlyMenuCamera", &CameraSwitcher::ShowOnlyMenuCamera, {1, 1, 1, 1}, "1010", "0101"},
        {"ShowOnlyMenuCamera, no menu light", &CameraSwitcher::ShowOnlyMenuCamera, {1, 1, 1, 0}, "1010", "1010"},
        {"EnableMainCameraAndLight", &CameraSwitcher::EnableMainCameraAndLight, {1, 1, 1, 1}, "0000", "1010"},
        {"DisableMainCameraAndLight", &CameraSwitcher::DisableMainCameraAndLight, {1, 1, 1, 1}, "1111", "0101"},
        {"EnableMenuCameraAndLight", &CameraSwitcher::EnableMenuCameraAndLight, {1, 1, 1, 1}, "0000", "0101"},
        {"DisableMenuCameraAndLight", &CameraSwitcher::DisableMenuCameraAndLight, {1, 1, 1, 1}, "1111", "1010"},
        {"DisableMenuCameraAndLight, no menu light", &CameraSwitcher::DisableMenuCameraAndLight, {1, 1, 1, 0}, "1111", "1011"},
        {"EnableMainCameraAndLight, no game light", &CameraSwitcher::EnableMainCameraAndLight, {1, 1, 0, 1}, "0000", "1000"},
    };
    for (const Case& c : cases) {
        SwitcherRig rig(c.set);
        // The starting state is set on the objects directly, so it does not depend on the switcher
        // operations under test.
        for (int i = 0; i < 4; ++i) rig.objects[i]->SetActive(c.before[i] == '1');
        // Created after the rig, so only lines written by the operation itself are seen.
        testsupport::LogCapture log;
        (rig.switcher->*c.op)();
        EXPECT_EQ(rig.States(), c.after) << c.name;
        // The name doubles as data: rfind at position 0 tests for the ShowOnly prefix. Only those
        // operations are expected to log a refusal, and only when something is unset. Disabling
        // the menu pair without a menu light turns 1111 into 1011 with no message.
        const bool refused = std::string(c.name).rfind("ShowOnly", 0) == 0 && !(c.set[0] && c.set[1] && c.set[2] && c.set[3]);
        EXPECT_EQ(log.Contains("Cameras or lights not assigned."), refused) << c.name;
        EXPECT_EQ(rig.switcher->IsMainCameraActive(), c.set[0] && c.after[0] == '1') << c.name;
        EXPECT_EQ(rig.switcher->IsMenuCameraActive(), c.set[1] && c.after[1] == '1') << c.name;
    }
    // A second switcher in the scene removes its own object.
    SwitcherRig rig({1, 1, 1, 1});
    engine::GameObject* copy = rig.engine.scene().CreateGameObject("Copy");
    copy->AddComponent<CameraSwitcher>();
    rig.engine.Step(1.0 / 60);
    // The lookup includes inactive objects, so a copy that was merely switched off would still be
    // found and fail the check.
    EXPECT_EQ(rig.engine.scene().FindIncludingInactive("Copy"), nullptr);
    EXPECT_EQ(CameraSwitcher::Instance.get(), rig.switcher);
}

// Ends the run on an obstacle, presses play-again on the end panel (whichever of its two buttons
// shows) and steps the frame after it.
bool EndRunAndPlayAgain(RunTestScene& s) {
    if (!s.EndRunOnObstacle()) return false;
    s.Run(4.5);
    engine::Button* again = s.ButtonNamed("GamePlayAgainButton");
    if (!again || !again->gameObject()->activeInHierarchy()) again = s.ButtonNamed("ButtonOnPlayAgainClicked");
    if (!again) return false;
    again->onClick.Invoke();
    s.Frame();
    return true;
}

// In the game the menu camera, with the orbit on its object, stops while its picture is hidden
// during a run and comes back as the picture grows after play-again; the sun that lights every
// view stays on, and the follow camera never stops.
TEST(CameraSwitcherTest, TheMenuCameraStopsWhileItsPictureIsHiddenInTheGame) {
    RunTestScene s;
    CameraSwitcher* switcher = CameraSwitcher::Instance.get();
    ASSERT_NE(switcher, nullptr);
    engine::GameObject* menuCamera = s.Find("MenuCamera");
    engine::Light* sun = s.Find("Sun")->GetComponent<engine::Light>();
    EXPECT_EQ(switcher->menuCamera.get(), menuCamera->GetComponent<engine::Camera>());
    EXPECT_EQ(switcher->mainCamera.get(), s.Find("MainCamera")->GetComponent<engine::Camera>());
    EXPECT_EQ(switcher->gameLight.get(), sun);
    EXPECT_TRUE(switcher->IsMenuCameraActive()) << "the menu shows its picture";

    s.PressStart();
    // The later times are offsets from this moment, not durations to add up: 0.55, 0.7 and 3.0 are
    // all seconds since the start press.
    const double t0 = s.Now();
    s.RunUntil(t0, 0.55);
    EXPECT_TRUE(switcher->IsMenuCameraActive()) << "still seen while it glides back, before the picture goes";
    s.RunUntil(t0, 0.7);
    EXPECT_FALSE(switcher->IsMenuCameraActive()) << "the picture is gone";
    EXPECT_FALSE(menuCamera->GetComponent<CircularCameraMovement>()->isActiveAndEnabled());
    s.RunUntil(t0, 3.0);
    ASSERT_TRUE(s.session().GetIsRunning());
    EXPECT_TRUE(switcher->IsMainCameraActive());
    EXPECT_EQ(engine::Light::MainDirectional(), sun);

    ASSERT_TRUE(EndRunAndPlayAgain(s));
    EXPECT_TRUE(switcher->IsMenuCameraActive()) << "back with the first frame of the growing picture";
    // The orbit on the camera's object goes on from there: its descent ends with dragging back on.
    s.Run(4.0);
    EXPECT_TRUE(menuCamera->GetComponent<CircularCameraMovement>()->isDraggingEnabled());
    EXPECT_EQ(engine::Light::MainDirectional(), sun);
}

// The menu picture's target gives its storage back a moment after the picture hides in a run,
// and the first frame that shows the picture again draws the menu camera into a fresh target
// (clearing all of it) before the interface samples it.
TEST(SecondCameraPictureGateTest, TheHiddenMenuPictureReleasesItsTargetAndIsDrawnAgainBeforeItShows) {
    RunTestScene s;
    engine::Camera* menuCamera = s.Find("MenuCamera")->GetComponent<engine::Camera>();
    // The raw pointer identifies one texture object throughout. Releasing frees its storage and
    // not the object, so the same pointer can be asked again later and compared with the drawn
    // view.
    engine::RenderTexture* target = menuCamera->targetTexture.get();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsCreated()) << "drawn in the menu";

    s.PressStart();
    const double t0 = s.Now();
    s.RunUntil(t0, 0.7);
    ASSERT_FALSE(CameraSwitcher::Instance->IsMenuCameraActive()) << "the picture is gone";
    EXPECT_TRUE(target->IsCreated()) << "kept through a short hide";
    // The picture is already hidden at 0.7 s, so its release delay has run out by 0.7 s plus that
    // delay; the extra 0.1 s is margin.
    s.RunUntil(t0, 0.7 + SecondCameraPictureGate::kReleaseAfterSeconds + 0.1);
    EXPECT_FALSE(target->IsCreated()) << "released while hidden";
    s.Run(1.0);
    EXPECT_FALSE(target->IsCreated()) << "nothing makes it again while hidden";

    ASSERT_TRUE(EndRunAndPlayAgain(s));
    ASSERT_TRUE(CameraSwitcher::Instance->IsMenuCameraActive()) << "the picture grows again";
    EXPECT_TRUE(target->IsCreated());
    auto* backend = dynamic_cast<engine::NullRenderBackend*>(&engine::Graphics::backend());
    ASSERT_NE(backend, nullptr);
    const auto& views = backend->lastViews();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.front().view.target, target) << "the menu camera draws first";
    // New storage holds no usable picture, so colour and depth must both be cleared and the
    // viewport must span the whole target, or undefined pixels could reach the interface.
    EXPECT_TRUE(views.front().view.clearColor && views.front().view.clearDepth);
    const engine::PixelRect& vp = views.front().view.viewport;
    EXPECT_TRUE(vp.x == 0 && vp.y == 0 && vp.width == target->width() && vp.height == target->height());
}

// A camera that leaves part of its target's old pixels (no colour clear, or a smaller rectangle)
// keeps the target however long its picture hides.
TEST(SecondCameraPictureGateTest, ATargetWhoseOldPixelsCanShowIsKept) {
    // Release is expected only when the clear repaints colour and the rectangle covers the full 0
    // to 1 range. A rectangle from -0.1 to 1.1 covers it; a width of 0.5 leaves 32 of the 64
    // columns untouched, and an x of 0.1 leaves a strip at the left.
    struct Case {
        engine::CameraClearFlags clear;
        engine::Rect rect;
        bool released;
    };
    const Case cases[] = {
        {engine::CameraClearFlags::SolidColor, engine::Rect(0, 0, 1, 1), true},
        {engine::CameraClearFlags::Skybox, engine::Rect(-0.1f, -0.1f, 1.2f, 1.2f), true},
        {engine::CameraClearFlags::Depth, engine::Rect(0, 0, 1, 1), false},
        {engine::CameraClearFlags::Nothing, engine::Rect(0, 0, 1, 1), false},
        {engine::CameraClearFlags::SolidColor, engine::Rect(0, 0, 0.5f, 1), false},
        {engine::CameraClearFlags::SolidColor, engine::Rect(0.1f, 0, 0.9f, 1), false},
    };
    engine::Screen::SetSize(540, 960);
    for (const Case& c : cases) {
        engine::Engine engine;
        engine.AddSystem<engine::UiSystem>();
        engine.AddSystem<engine::RenderSystem>();
        engine::Camera* camera = nullptr;
        engine::RawImage* image = nullptr;
        // Camera, image and test share this one texture, so the test can query it safely after a
        // release; IsCreated speaks of its storage alone.
        auto target = std::make_shared<engine::RenderTexture>(64, 64, 24);
        engine.LoadScene([&](engine::Scene& scene) {
            camera = scene.CreateGameObject("Second")->AddComponent<engine::Camera>();
            camera->clearFlags = c.clear;
            camera->rect = c.rect;
            camera->targetTexture = target;
            engine::GameObject* canvas = scene.CreateGameObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            engine::RectTransform* display = engine::RectTransform::Create(scene, "Display", canvas->transform());
            display->StretchToParent();
            image = display->gameObject()->AddComponent<engine::RawImage>();
            image->texture = target;
            auto* gate = display->gameObject()->AddComponent<SecondCameraPictureGate>();
            gate->secondCamera = camera;
            gate->display = image;
        });
        engine.Step(1.0 / 60);
        engine.Step(1.0 / 60);
        ASSERT_TRUE(target->IsCreated());
        image->SetEnabled(false);
        engine.RunSeconds(SecondCameraPictureGate::kReleaseAfterSeconds + 0.5);
        // The camera stops in every case, including those that keep the target: saving the drawing
        // and freeing the storage are separate decisions.
        EXPECT_FALSE(camera->enabled());
        EXPECT_EQ(!target->IsCreated(), c.released) << "clear " << static_cast<int>(c.clear) << ", rect x " << c.rect.x
                                                    << " width " << c.rect.width;
        image->SetEnabled(true);
        engine.Step(1.0 / 60);
        // Holds for all rows, either because the storage was kept or because the first visible
        // frame created it again.
        EXPECT_TRUE(target->IsCreated()) << "drawn again as it shows";
    }
}

}  // namespace
