/*
 * Tests the small components that keep a scene moving without input: clock hands, bobbing,
 * wandering and spinning objects, repeated particles and animator helpers. A test builds objects
 * in an empty scene, adds the component, steps the engine in frames of 1/60 s and compares the
 * transform or state with a value worked out by hand. The random generator is seeded before each
 * test, so the random walks and choices are the same in each run. Settings are mostly changed
 * before the first step, since components act on them from then on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ClockHands.h"
#include "game/presentation/ParticleRepeater.h"
#include "game/presentation/RandomAnimationEnabler.h"
#include "game/presentation/RandomXMovement.h"
#include "game/presentation/RectTransformRotator.h"
#include "game/presentation/SmoothCircularWander.h"
#include "game/presentation/UnscaledAnimator.h"
#include "game/presentation/VerticalMoveCoroutine.h"
#include "tests/support/LogCapture.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AmbientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(99);
        // An empty load gives the tests a scene to create their objects in.
        engine.LoadScene([](engine::Scene&) {});
    }
    engine::GameObject* Make(const char* name, const Vector3& at = Vector3(0.0f), engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine.scene().CreateGameObject(name, parent);
        go->transform()->SetLocalPosition(at);
        return go;
    }
    // Shares its name with the namespace. That works because a name followed by :: is never looked
    // up as a variable, so engine::Quat still means the namespace and engine.Step the member.
    engine::Engine engine;
};

TEST_F(AmbientTest, ClockHandsShowTheLocalTime) {
    engine::FakePlatformBridge bridge;
    bridge.utcNow = 1704123045;  // 2024-01-01 15:30:45 UTC
    bridge.utcOffsetSeconds = 0;
    engine::PlatformBridge::SetCurrent(&bridge);
    engine::GameObject* face = Make("Clock");
    auto* clock = face->AddComponent<ClockHands>();
    clock->hourHand = Make("Hour", Vector3(0.0f), face->transform());
    clock->minuteHand = Make("Minute", Vector3(0.0f), face->transform());
    clock->secondHand = Make("Second", Vector3(0.0f), face->transform());
    engine.Step(kFrame);
    const Vector3 x(1, 0, 0);
    // At 15:30:45 the hour hand stands at 3.5 hours x 30 = 105 degrees, the minute hand at 30.75 x
    // 6 = 184.5 and the second hand at 45 x 6 = 270. The hour hand ignores the seconds, which
    // would add 0.375 degrees and break the tolerance. Angles are negative about x.
    EXPECT_LT(engine::Quat::Angle(clock->hourHand->transform()->localRotation(), engine::Quat::AngleAxis(-105.0f, x)), 0.01f);
    EXPECT_LT(engine::Quat::Angle(clock->minuteHand->transform()->localRotation(), engine::Quat::AngleAxis(-184.5f, x)), 0.01f);
    EXPECT_LT(engine::Quat::Angle(clock->secondHand->transform()->localRotation(), engine::Quat::AngleAxis(-270.0f, x)), 0.01f);

    // The second hand jumps once a second of scaled time.
    bridge.utcNow += 1;
    // One second later the hand stands at 46 x 6 = 276 degrees. The bridge's clock is moved by
    // hand, because stepping the engine doesn't advance it.
    engine.RunSeconds(1.0);
    EXPECT_LT(engine::Quat::Angle(clock->secondHand->transform()->localRotation(), engine::Quat::AngleAxis(-276.0f, x)), 0.01f);
    // The bridge is a local variable, so the global pointer to it must be cleared before the test
    // returns.
    engine::PlatformBridge::SetCurrent(nullptr);
}

TEST_F(AmbientTest, BobRisesAndFallsFromItsCreationHeightAndRestartsFromTheBottom) {
    engine::GameObject* go = Make("Balloon", Vector3(3, 2, 4));
    auto* bob = go->AddComponent<VerticalMoveCoroutine>();  // moveAmount 1, moveTime 1
    EXPECT_FLOAT_EQ(bob->originalY, 2.0f);
    // Half of a one second rise of 1 unit gives 2 + 0.5 = 2.5. Another second brings it to 1.5 s,
    // halfway through the fall, and so to the same height.
    engine.RunSeconds(0.5);
    EXPECT_NEAR(go->transform()->position().y, 2.5f, 0.05f);
    engine.RunSeconds(1.0);
    EXPECT_NEAR(go->transform()->position().y, 2.5f, 0.05f) << "on its way down";
    EXPECT_FLOAT_EQ(go->transform()->position().x, 3.0f);

    // Lifted above its start and restarted: the first step puts it back at the bottom.
    go->transform()->SetPosition(Vector3(3, 9, 4));
    // Switching off and on restarts the movement, and its first step runs during SetActive, so the
    // height is already back at 2 without a frame in between. Only y is written: x and z keep what
    // the test set.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 2.0f);
    EXPECT_FLOAT_EQ(go->transform()->position().z, 4.0f);

    // A zero move time flips between the ends once a frame instead of hanging the frame.
    bob->moveTime = 0.0f;
    bob->Restart();
    engine.Step(kFrame);
    const float a = go->transform()->position().y;
    engine.Step(kFrame);
    EXPECT_NE(go->transform()->position().y, a);
}

TEST_F(AmbientTest, RandomWalkStaysAroundItsStartAndLandsExactlyOnATarget) {
    engine::GameObject* go = Make("Hen", Vector3(10, 0, -5));
    auto* walk = go->AddComponent<RandomXMovement>();
    // 1000 units a second is about 16.7 in a frame of 1/60 s, so each step overshoots unless it is
    // cut off at the target.
    walk->moveSpeed = 1000.0f;  // further than any target in one frame
    engine.Step(kFrame);
    const Vector3 start(10, 0, -5);
    for (int i = 0; i < 50; ++i) {
        // Copied before the step, because the walker replaces targetPosition in the same frame in
        // which it arrives.
        const Vector3 target = walk->targetPosition;
        EXPECT_LE(glm::length(target - start), walk->moveRadius + 1e-4f);
        EXPECT_FLOAT_EQ(target.y, 0.0f);
        engine.Step(kFrame);
        EXPECT_EQ(go->transform()->position(), target) << "lands on the target";
        EXPECT_NE(walk->targetPosition, target) << "and picks the next in the same frame";
    }
}

TEST_F(AmbientTest, WanderOutsideItsRadiusWalksStraightBackToTheParent) {
    engine::GameObject* yard = Make("Yard", Vector3(50, 0, 50));
    engine::GameObject* chick = Make("Chick", Vector3(8, 0, 0), yard->transform());
    auto* wander = chick->AddComponent<SmoothCircularWander>();  // radius 5, speed 2
    // The chick starts 8 units out with a radius of 5. At 2 units a second it covers 2/60 a frame,
    // so the 30 frames below take it about 1 unit inwards and it is still outside when they end.
    // The yard stands away from the world origin, so a chick heading there instead of to its
    // parent would drift in z.
    engine.Step(kFrame);
    float x = chick->transform()->localPosition().x;
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        const Vector3 p = chick->transform()->localPosition();
        EXPECT_NEAR(p.x, x - 2.0f / 60.0f, 1e-4f);
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        x = p.x;
    }
    engine.RunSeconds(20.0);
    // The radius is tested before a step is taken, so one step of 2/60 beyond it is allowed.
    EXPECT_LE(glm::length(chick->transform()->localPosition()), wander->moveRadius + 2.0f / 60.0f);
}

TEST_F(AmbientTest, RotatorSpinsAnElementAboutItsOwnAxisAndAZeroAxisLeavesItAlone) {
    engine::RectTransform* badge = engine::RectTransform::Create(engine.scene(), "Badge", nullptr);
    badge->transform()->SetLocalRotation(engine::Quat::Euler(0, 90, 0));
    auto* rotator = Make("Spinner")->AddComponent<RectTransformRotator>();
    rotator->targetRectTransform = badge;
    rotator->rotationAxis = Vector3(0, 0, 3);  // normalised: 100 degrees a second about its own z
    // 30 frames are half a second, so 100 degrees a second gives 50. The turn is multiplied on the
    // right of the starting rotation, which makes it a turn about the element's own axis and not
    // its parent's.
    engine.RunFrames(30);
    const engine::Quaternion expected = engine::Quat::Euler(0, 90, 0) * engine::Quat::AngleAxis(50.0f, Vector3(0, 0, 1));
    EXPECT_LT(engine::Quat::Angle(badge->transform()->localRotation(), expected), 0.05f);

    rotator->rotationAxis = Vector3(0.0f);
    const engine::Quaternion held = badge->transform()->localRotation();
    engine.RunFrames(10);
    // Compared exactly: a zero vector has no direction to normalise, and dividing by its length
    // would fill the rotation with invalid numbers.
    EXPECT_EQ(badge->transform()->localRotation(), held);
}

TEST_F(AmbientTest, RepeaterPlaysHalfASecondAfterEnableThenEveryTwoSeconds) {
    engine::GameObject* go = Make("Sparkle");
    go->SetActive(false);  // set up before its first enable
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    // With no emission, no loop and a duration of 0.1 s the system stops soon after each play. The
    // loop below relies on this, as it records only changes from stopped to playing.
    ps->emission.rateOverTime = engine::MinMaxCurve(0.0f);
    go->AddComponent<ParticleRepeater>();
    go->SetActive(true);
    std::vector<double> plays;
    bool was = false;
    const double t0 = engine::Time::timeAsDouble();
    for (int i = 0; i < 276; ++i) {  // 4.6 s
        engine.Step(kFrame);
        if (ps->isPlaying() && !was) plays.push_back(engine::Time::timeAsDouble() - t0);
        was = ps->isPlaying();
    }
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NEAR(plays[0], 0.5, 2 * kFrame);
    EXPECT_NEAR(plays[1], 2.5, 2 * kFrame);
    EXPECT_NEAR(plays[2], 4.5, 2 * kFrame);

    // Off and on again: the cycle starts over.
    go->SetActive(false);
    // Three seconds off is longer than a full cycle. If the old timer had run on, the particles
    // would not wait the half second again after the object is switched on.
    engine.RunSeconds(3.0);
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    engine.RunSeconds(0.4);
    EXPECT_FALSE(ps->isPlaying());
    engine.RunSeconds(0.15);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(AmbientTest, RandomVariantIsTwoOrThreeAndUnscaledAnimatorsPlayThroughAPause) {
    auto controller = std::make_shared<engine::AnimatorController>("Variants");
    controller->AddState("Idle", nullptr).AddTrigger("RandomizeTrigger").AddInteger("RandomChoice", 0);
    engine::GameObject* hen = Make("Hen");
    engine::GameObject* model = Make("Model", Vector3(0.0f), hen->transform());
    // The animator sits on a child of the object with the enabler, so the enabler has to search
    // below itself.
    auto* animator = model->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    hen->AddComponent<RandomAnimationEnabler>();
    std::set<int> seen;
    // No frame is stepped inside this loop, so the trigger is read just as the enabler left it.
    // Sixty rounds give both variants ample chance to come up, and the set comparison also rejects
    // any other number.
    for (int i = 0; i < 60; ++i) {
        hen->SetActive(false);
        hen->SetActive(true);
        seen.insert(animator->GetInteger("RandomChoice"));
        EXPECT_TRUE(animator->IsTriggerSet("RandomizeTrigger"));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));

    // No animator: the enabler switches itself off; the unscaled animator names its object.
    engine::GameObject* bare = Make("Bare");
    EXPECT_FALSE(bare->AddComponent<RandomAnimationEnabler>()->enabled());
    testsupport::LogCapture log;
    Make("Caption")->AddComponent<UnscaledAnimator>();
    EXPECT_TRUE(log.Contains("[UnscaledAnimator] No Animator component found on Caption"));
    engine::GameObject* pulsing = Make("Pulsing");
    auto* a = pulsing->AddComponent<engine::Animator>();
    pulsing->AddComponent<UnscaledAnimator>();
    EXPECT_EQ(a->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
}

}  // namespace
