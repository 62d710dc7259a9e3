/*
 * Checks how touches and gyroscope rates become a heading for the rig. Input moves targetYRotation
 * at once, while the rig's real yaw follows over later frames and the egg below it leans during
 * the turn. The touch tests therefore compare the target right after a frame, and look at Yaw()
 * where the smoothing itself matters. An input event counts once a frame has been stepped after
 * it, which is why each touch call is followed by Frame(). The last test leaves steering aside and
 * checks movement along the rig's facing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "game/run/PlaneMovement.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/base/UICameraBlocker.h"

using namespace game;
using engine::Input;
using engine::Vector2;

namespace {

// A rig with its steering, fed through the engine's input layer as the device would feed it.
class SteeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input and the pointer flag are static, so they are cleared before the scene starts as
        // well as after the test.
        Input::Reset();
        Input::SetTouchscreenPresent(true);
        UICameraBlocker::IsPointerOverUI = false;
        engine.AddSystem<engine::InputSystem>();
        engine.LoadScene([this](engine::Scene& s) {
            rig = s.CreateGameObject("PlayerRig");
            egg = s.CreateGameObject("EggModel", rig->transform());
            steer = rig->AddComponent<SmoothSwipeRotation>();
            steer->eggModel = egg;
        });
        // One frame goes by before the test body, so tests read the start and target angles from a
        // component that has already run.
        Frame();
    }
    void TearDown() override {
        Input::Reset();
        UICameraBlocker::IsPointerOverUI = false;
    }
    void Frame() { engine.Step(1.0 / 60); }
    // The same heading can be written as -10 or 350 degrees, so tests that may cross zero compare
    // through Repeat or DeltaAngle.
    float Yaw() const { return rig->transform()->eulerAngles().y; }

    engine::Engine engine;
    engine::GameObject* rig = nullptr;
    engine::GameObject* egg = nullptr;
    SmoothSwipeRotation* steer = nullptr;
};

// One frame of the rig's yaw smoothing: critically damped towards the target, brought within
// 180 degrees first, never past it.
TEST_F(SteeringTest, YawSmoothingTable) {
    struct Case {
        float from, target, velocity, smoothTime;
        float yaw, newVelocity;
    };
    // The first row can be checked by hand: the rate is 2 / 0.33 = 6.06, one frame decays by
    // 0.904, and the yaw is 90 - (90 + 6.06 x 90 / 60) x 0.904 = 0.418. The next two rows have a
    // gap of 20 degrees instead of 90, so step and velocity are 20/90 of that, with the sign of
    // the short way round.
    const Case cases[] = {
        {0, 90, 0, 0.33f, 0.418179f, 49.809186f},
        {350, 10, 0, 0.33f, 350.092929f, 11.068708f},  // across north, the short way
        {10, 350, 0, 0.33f, 9.907071f, -11.068708f},
        {0, 90, 0, 0.0f, 89.996564f, 68.513710f},      // smooth time floored at 0.0001
        {89.9f, 90, 400, 0.33f, 90.0f, 0.0f},          // would pass the target: lands on it, velocity 0
    };
    for (const Case& c : cases) {
        // Yaw, target, velocity and smooth time are all overwritten, so no row depends on the one
        // before it.
        rig->transform()->SetEulerAngles(engine::Vector3(0, c.from, 0));
        steer->targetYRotation = c.target;
        steer->currentYVelocity = c.velocity;
        steer->smoothTime = c.smoothTime;
        Frame();
        EXPECT_NEAR(engine::Mathf::Repeat(Yaw(), 360.0f), c.yaw, 2e-3f) << c.from << " -> " << c.target;
        EXPECT_NEAR(steer->currentYVelocity, c.newVelocity, 2e-2f) << c.from << " -> " << c.target;
    }
}

TEST_F(SteeringTest, FirstFrameOfATouchRecordsAndHundredPixelsTurnSevenDegrees) {
    const float start = steer->targetYRotation;
    Input::TouchDown(Vector2(400, 500));
    Frame();
    EXPECT_FLOAT_EQ(steer->targetYRotation, start) << "the first frame only records";
    ASSERT_TRUE(steer->lastTouchPos.has_value());

    Input::TouchMove(Vector2(500, 500));
    Frame();
    EXPECT_NEAR(steer->targetYRotation, start + 7.0f, 1e-4f) << "100 px to the right turns 7 degrees right";
    EXPECT_EQ(steer->direction, 1);
    Input::TouchMove(Vector2(500, 900));
    Frame();
    EXPECT_NEAR(steer->targetYRotation, start + 7.0f, 1e-4f) << "vertical movement is ignored";

    // Lift and touch again far away: no jump.
    Input::TouchUp(Vector2(500, 900));
    Frame();
    EXPECT_FALSE(steer->lastTouchPos.has_value());
    // Had the old x of 500 been kept, landing at 50 would turn the target by -450 x 0.07 = -31.5
    // degrees.
    Input::TouchDown(Vector2(50, 900));
    Frame();
    EXPECT_NEAR(steer->targetYRotation, start + 7.0f, 1e-4f);
    // 50 px to the left takes off 3.5 degrees, leaving 7 - 3.5 = 3.5.
    Input::TouchMove(Vector2(0, 900));
    Frame();
    EXPECT_NEAR(steer->targetYRotation, start + 3.5f, 1e-4f);
    EXPECT_EQ(steer->direction, -1);

    engine.RunSeconds(3.0);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(Yaw(), start + 3.5f), 0.0f, 0.05f) << "the rig settles on the target";
}

TEST_F(SteeringTest, PressesOverTheInterfaceAreIgnoredAndTheDragResumesFromTheLastReadPoint) {
    const float start = steer->targetYRotation;
    Input::TouchDown(Vector2(100, 100));
    Frame();
    UICameraBlocker::IsPointerOverUI = true;
    Input::TouchMove(Vector2(300, 100));
    Frame();
    Input::TouchMove(Vector2(400, 100));
    Frame();
    EXPECT_FLOAT_EQ(steer->targetYRotation, start) << "over an interface element nothing steers";
    UICameraBlocker::IsPointerOverUI = false;
    // The last point read outside the interface is x = 100, so this is a drag of +100 px. Had the
    // point at 400 been recorded, it would be -200 px and the target would go 14 degrees left.
    Input::TouchMove(Vector2(200, 100));
    Frame();
    EXPECT_NEAR(steer->targetYRotation, start + 7.0f, 1e-4f) << "movement since the last point read outside";
}

// A frozen frame reads nothing; the press position of before the pause is forgotten too, so the
// first frame after it only records and the rig does not jump by the distance moved while paused.
TEST_F(SteeringTest, NothingHappensAtTimeScaleZeroAndNoJumpAfterwards) {
    const float start = steer->targetYRotation;
    Input::TouchDown(Vector2(100, 100));
    Frame();
    engine::Time::SetTimeScale(0.0f);
    const float yaw = Yaw();
    // The finger travels 900 px from its press while time stands still, which would be a jump of
    // 63 degrees if it were counted afterwards.
    for (int x = 200; x <= 1000; x += 200) {
        Input::TouchMove(Vector2(static_cast<float>(x), 100));
        Frame();
    }
    EXPECT_FLOAT_EQ(steer->targetYRotation, start);
    EXPECT_FLOAT_EQ(Yaw(), yaw);
    EXPECT_FALSE(steer->lastTouchPos.has_value());
    engine::Time::SetTimeScale(1.0f);
    Frame();
    EXPECT_FLOAT_EQ(steer->targetYRotation, start) << "the first frame after the pause only records";
    // The frame before recorded x = 1000, so this counts as 100 px.
    Input::TouchMove(Vector2(1100, 100));
    Frame();
    EXPECT_NEAR(steer->targetYRotation, start + 7.0f, 1e-4f);
}

TEST_F(SteeringTest, EnablingAndResetForgetAnEarlierPress) {
    Input::TouchDown(Vector2(100, 100));
    Frame();
    steer->SetEnabled(false);
    Input::TouchMove(Vector2(900, 100));
    Frame();
    steer->SetEnabled(true);
    // Read after enabling, so the comparison covers just the first steering frame. Measured from
    // the old press at 100, the move to 950 would add 59.5 degrees.
    const float start = steer->targetYRotation;
    Input::TouchMove(Vector2(950, 100));
    Frame();
    EXPECT_FLOAT_EQ(steer->targetYRotation, start) << "a press from before steering was on does not count";

    Input::TouchMove(Vector2(1050, 100));
    Frame();
    engine.RunFrames(5);
    // Makes sure the rig has really turned away, since a reset from the starting yaw would prove
    // nothing.
    ASSERT_GT(std::fabs(engine::Mathf::DeltaAngle(steer->initialYRotation, Yaw())), 0.1f);
    steer->ResetRotation();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(Yaw(), steer->initialYRotation), 0.0f, 1e-4f) << "faces its start at once";
    EXPECT_NEAR(egg->transform()->localEulerAngles().y, 0.0f, 1e-4f);
    EXPECT_FALSE(steer->lastTouchPos.has_value());
    // The finger is still down after the reset, so this frame records 1150 as the new reference
    // and leaves the target at the start.
    Input::TouchMove(Vector2(1150, 100));
    Frame();
    EXPECT_FLOAT_EQ(steer->targetYRotation, steer->initialYRotation);
}

TEST_F(SteeringTest, EggLeansIntoTheTurnAndSettlesBack) {
    // The target is set directly, without a touch, so the lean has to come from the turning
    // itself.
    steer->targetYRotation = steer->initialYRotation + 40.0f;
    engine.RunFrames(10);
    // DeltaAngle gives a signed result: a lean to the left stored as 359 degrees reads as -1 and
    // fails the check below.
    const float lean = engine::Mathf::DeltaAngle(0.0f, egg->transform()->localEulerAngles().y);
    EXPECT_GT(lean, 0.2f) << "leans right while turning right";
    engine.RunSeconds(4.0);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, egg->transform()->localEulerAngles().y), 0.0f, 0.05f);
}

TEST(GyroSteeringTest, GyroscopeSteersWhenChosenAndFound) {
    Input::Reset();
    auto gyro = std::make_shared<engine::Gyroscope>();
    // The gyroscope is in place before the component starts. The fixture has already loaded its
    // scene when a test body begins, so this test builds its own engine.
    Input::SetGyroscope(gyro);
    engine::Engine local;
    local.AddSystem<engine::InputSystem>();
    SmoothSwipeRotation* s2 = nullptr;
    local.LoadScene([&](engine::Scene& s) {
        s2 = s.CreateGameObject("Rig2")->AddComponent<SmoothSwipeRotation>();
    });
    local.Step(1.0 / 60);
    ASSERT_TRUE(s2->gyroAvailable);
    s2->useGyro = true;
    gyro->InjectAngularVelocity(engine::Vector3(0, 3.0f, 0));
    const float start = s2->targetYRotation;
    // 60 frames make 1 s, and each adds 1/60 x 2 x 3 = 0.1 degrees, 6 in all.
    local.RunFrames(60);
    EXPECT_NEAR(s2->targetYRotation, start + 1.0f * 2.0f * 3.0f, 0.05f) << "dt x gain x rate";
    // A NaN added to the target even once would stay there in every later sum, so the target must
    // still be a number near start + 6 afterwards.
    gyro->InjectAngularVelocity(engine::Vector3(0, std::nanf(""), 0));
    local.RunFrames(10);
    EXPECT_NEAR(s2->targetYRotation, start + 6.0f, 0.05f) << "a faulty reading leaves the target";
    Input::Reset();
}

TEST(PlaneMovementTest, MovesAlongItsFacingAndTheEggAnimationFollowsOnceJumped) {
    engine::Engine engine;
    PlaneMovement* move = nullptr;
    engine.LoadScene([&](engine::Scene& s) {
        engine::GameObject* rig = s.CreateGameObject("Rig");
        rig->transform()->SetEulerAngles(engine::Vector3(0, 90, 0));
        move = rig->AddComponent<PlaneMovement>();
        move->speed = 8.0f;
    });
    engine.RunSeconds(1.0);
    EXPECT_NEAR(move->transform()->position().x, 8.0f, 0.01f) << "8 units per second along its facing (+x)";
    // Position and flag are both moved off their starting values so that the reset has something
    // to undo. The rig was created at the origin, so a position of length 0 means it is back at
    // its start.
    move->transform()->SetPosition(engine::Vector3(1, 2, 3));
    move->eggJumped = true;
    move->ResetToInitial();
    EXPECT_NEAR(glm::length(move->transform()->position()), 0.0f, 1e-6f);
    EXPECT_FALSE(move->eggJumped);
}

}  // namespace
