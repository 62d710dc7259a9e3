/*
 * Checks when a touch counts as a tap on a 3D object, by sending simulated touches through the
 * input, physics and interface systems of a small scene. Each test switches the child or the panel
 * on or off, steps a frame, sends a touch with Tap and reads the counters that the onClick
 * listeners raise. The child starts active and covers the target, so a test that wants the target
 * hit has to switch it off first. Input state, time scale and the current analytics are global, so
 * the fixture sets or resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/presentation/ClickableMesh.h"
#include "game/presentation/LogClickableMeshEvent.h"
#include "sdk/analytics/FakeAnalytics.h"
#include "tests/support/LogCapture.h"

using namespace game;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

// Half of the 540 by 960 screen that SetUp sets, so a ray from here runs along the camera's axis.
const Vector2 kCentre(270, 480);

// A camera looking down +z at a box with a tap handler, another tappable box off to the side,
// and an interface that can put a panel over the middle of the screen.
class ClickableMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetTouchscreenPresent(true);
        engine::Screen::SetSize(540, 960);
        sdk::Analytics::SetCurrent(&analytics);
        engine.AddSystem<engine::InputSystem>();
        engine.AddSystem<engine::PhysicsWorld>();
        engine.AddSystem<engine::UiSystem>();
        engine.LoadScene([this](engine::Scene& s) {
            auto* camera = s.CreateGameObject("MenuCamera")->AddComponent<engine::Camera>();
            target = Box(s, "Newspaper", Vector3(0, 0, 10), camera);
            target->gameObject()->AddComponent<LogClickableMeshEvent>();
            // Two units wide around x = 6, this box spans 5 to 7 and stays clear of the target's
            // -1 to 1.
            other = Box(s, "Other", Vector3(6, 0, 10), camera);
            child = s.CreateGameObject("Child", target->transform());
            // Puts the child's centre at z = 8.5, nearer the camera than the target's front face
            // at z = 9, so the ray meets it first.
            child->transform()->SetLocalPosition(Vector3(0, 0, -1.5f));
            child->AddComponent<engine::BoxCollider>();

            engine::GameObject* canvas = s.CreateGameObject("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            canvas->AddComponent<engine::CanvasScaler>();
            engine::RectTransform* panel = engine::RectTransform::Create(s, "Panel", canvas->transform());
            panel->SetSizeDelta(Vector2(400, 400));
            panel->gameObject()->AddComponent<engine::Image>();
            overlay = panel->gameObject();
            overlay->SetActive(false);
        });
        Frame();
        target->onClick.AddListener([this] { ++targetTaps; });
        other->onClick.AddListener([this] { ++otherTaps; });
    }
    void TearDown() override {
        // The current analytics points at a member of this fixture, so it is cleared before that
        // member is destroyed.
        sdk::Analytics::SetCurrent(nullptr);
        Input::Reset();
        engine::Time::SetTimeScale(1.0f);
    }
    ClickableMesh* Box(engine::Scene& s, const char* name, Vector3 at, engine::Camera* camera) {
        engine::GameObject* go = s.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2.0f));
        auto* clickable = go->AddComponent<ClickableMesh>();
        clickable->cam = camera;
        return clickable;
    }
    void Frame() { engine.Step(1.0 / 60); }
    // A touch held for `seconds` of frames that ends `travel` pixels further right.
    void Tap(Vector2 at, double seconds, float travel) {
        Input::TouchDown(at);
        Frame();
        engine.RunSeconds(seconds);
        // The touch stays at its starting point for the whole hold and moves only as it ends: a
        // travel of 11 from the centre releases at (281, 480).
        Input::TouchUp(at + Vector2(travel, 0));
        Frame();
        Frame();
    }

    sdk::FakeAnalytics analytics;
    engine::Engine engine;
    ClickableMesh* target = nullptr;
    ClickableMesh* other = nullptr;
    engine::GameObject* child = nullptr;
    engine::GameObject* overlay = nullptr;
    int targetTaps = 0;
    int otherTaps = 0;
};

TEST_F(ClickableMeshTest, TapsUpToTwoSecondsAndTenPixels) {
    struct Case {
        double seconds;
        float travel;
        float timeScale;
        bool tapped;
    };
    // The distance limit is inclusive, as 10 pixels tap and 11 do not; 1.5 s and 2.5 s lie on
    // either side of the time limit.
    const Case cases[] = {
        {1.5, 0.0f, 1.0f, true},
        {2.5, 0.0f, 1.0f, false},
        {0.1, 11.0f, 1.0f, false},
        {0.1, 10.0f, 1.0f, true},
        {3.0, 0.0f, 0.0f, true},  // paused: the game clock stands still
    };
    child->SetActive(false);
    Frame();
    for (const Case& c : cases) {
        // Only this counter restarts with each case; otherTaps runs on, so a stray hit in one case
        // also fails the later ones.
        targetTaps = 0;
        engine::Time::SetTimeScale(c.timeScale);
        Tap(kCentre, c.seconds, c.travel);
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(targetTaps, c.tapped ? 1 : 0) << c.seconds << " s, " << c.travel << " px";
        EXPECT_EQ(otherTaps, 0) << "one tap reaches only the object it hits";
    }
}

TEST_F(ClickableMeshTest, OnlyTheFirstHitOfTheRayCountsAndItMustBeTheObjectItself) {
    // The child sits in front of its parent: the ray's first hit is the child, not the target.
    Tap(kCentre, 0.1, 0.0f);
    EXPECT_EQ(targetTaps, 0);
    child->SetActive(false);
    Frame();
    // Without it the target is hit.
    testsupport::LogCapture log;
    // The capture begins after the covered tap, so the message it holds must come from this one.
    Tap(kCentre, 0.1, 0.0f);
    EXPECT_EQ(targetTaps, 1);
    EXPECT_TRUE(log.Contains("[ClickableMesh] Tapped on Newspaper"));
    Tap(Vector2(20, 20), 0.1, 0.0f);
    EXPECT_EQ(targetTaps + otherTaps, 1) << "a ray that hits nothing taps nothing";
}

TEST_F(ClickableMeshTest, ATouchOverTheInterfaceIsIgnored) {
    child->SetActive(false);
    overlay->SetActive(true);
    Frame();
    Tap(kCentre, 0.1, 0.0f);
    EXPECT_EQ(targetTaps, 0);
    // The same touch works once the panel is off, which shows that the panel alone had blocked it.
    overlay->SetActive(false);
    Frame();
    Tap(kCentre, 0.1, 0.0f);
    EXPECT_EQ(targetTaps, 1);
}

TEST_F(ClickableMeshTest, EachTapOnTheNewspaperSendsOneDirectEvent) {
    child->SetActive(false);
    Frame();
    Tap(kCentre, 0.1, 0.0f);
    Tap(kCentre, 0.1, 0.0f);
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].name, "newspaper_clicked");
    EXPECT_TRUE(analytics.events[0].parameters.empty());
    // Gone with its component.
    engine::Destroy(target->gameObject()->GetComponent<LogClickableMeshEvent>());
    // Destruction completes at the end of a frame, so one has to pass before the next tap. That
    // tap still reaches the target, making three, while the event count stays at two.
    Frame();
    Tap(kCentre, 0.1, 0.0f);
    EXPECT_EQ(targetTaps, 3);
    EXPECT_EQ(analytics.events.size(), 2u);
}

}  // namespace
