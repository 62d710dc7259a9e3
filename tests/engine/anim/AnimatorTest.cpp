/*
 * Drives animators through whole engine frames and reads back positions, state names and
 * parameters. Clips mostly move a value in a straight line over one second, so the value tells how
 * much clip time has passed: at 1/60 s a frame, 30 frames bring a slide from 0 to 1 to 0.5. The
 * fixture owns the engine with the animator system added, and builds objects whose controller is
 * set before the build ends. Curves are also evaluated alone, without an engine.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// x of the animator's own object goes from `from` to `to` over `seconds`.
std::shared_ptr<AnimationClip> SlideX(const std::string& name, float from, float to, float seconds, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>(name, loop);
    // The empty path means the animator's own object; paths to children are names joined by
    // slashes.
    clip->LocalPosition("", Axis::X, AnimationCurve::Linear(0.0f, from, seconds, to));
    return clip;
}

class AnimatorScene : public ::testing::Test {
protected:
    AnimatorScene() { engine.AddSystem<AnimatorSystem>(); }

    Animator* AddAnimator(std::shared_ptr<AnimatorController> controller, const std::string& name = "Animated") {
        // The controller is assigned between BeginBuild and EndBuild, so the animator already has
        // it when the build ends and the default state's first pose can be in place before a frame
        // has run.
        engine.scene().BeginBuild();
        GameObject* go = engine.scene().CreateGameObject(name);
        auto* animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = std::move(controller);
        engine.scene().EndBuild();
        return animator;
    }

    // Idle loops; the trigger "Jump" plays a half-second jump that returns to Idle at its end.
    static std::shared_ptr<AnimatorController> JumpController() {
        auto controller = std::make_shared<AnimatorController>();
        // The state added first is the default one, so an animator with this controller starts in
        // Idle.
        controller->AddState("Idle", SlideX("idle", 0, 0, 1, true));
        controller->AddState("Jump", SlideX("jump", 0, 2, 0.5f));
        controller->AddTrigger("Jump");
        controller->AddTransition("Idle", "Jump").OnTrigger("Jump");
        // Exit time is a share of the clip, not seconds: 1.0 is the end of the half-second jump,
        // 30 frames in.
        controller->AddTransition("Jump", "Idle").AtExitTime(1.0f);
        return controller;
    }

    static float X(const Animator* a) { return a->gameObject()->transform()->localPosition().x; }
    static std::string State(const Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }

    Engine engine;
};

TEST_F(AnimatorScene, TriggerFiresItsTransitionOnceAndIsConsumed) {
    Animator* animator = AddAnimator(JumpController());

    engine.RunFrames(5);
    EXPECT_EQ(State(animator), "Idle");
    animator->SetTrigger("Jump");
    engine.RunFrames(1);
    EXPECT_EQ(State(animator), "Jump");
    // Taking the transition clears the trigger; left set, it would start another jump as soon as
    // Idle came back.
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));

    // The jump plays to its end, returns to Idle and does not jump again.
    engine.RunFrames(31);
    EXPECT_EQ(State(animator), "Idle");
    // A further second in Idle shows that no second jump follows.
    engine.RunFrames(60);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorScene, TriggerWaitsForAStateThatUsesIt) {
    Animator* animator = AddAnimator(JumpController());

    animator->SetTrigger("Jump");
    engine.RunFrames(2);
    animator->SetTrigger("Jump"); // set during the jump: Jump has no transition that consumes it
    // Jump leaves by exit time alone, so nothing in that state uses the trigger up and it stays
    // set.
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    // These 30 frames take the first jump past its end, through Idle and into the second jump,
    // which uses the waiting trigger.
    engine.RunFrames(30);
    // Back in Idle, the waiting trigger fires the jump once more, then nothing further.
    EXPECT_EQ(State(animator), "Jump");
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    // 1.5 s is three times the jump's length, time enough for the second jump to end and for a
    // third to show if there were one.
    engine.RunFrames(90);
    EXPECT_EQ(State(animator), "Idle");
}

TEST_F(AnimatorScene, UnscaledAnimatorAdvancesWhileTimeScaleIsZeroAndScaledDoesNot) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Slide", SlideX("slide", 0, 1, 1));
    Animator* scaled = AddAnimator(controller, "Scaled");
    Animator* unscaled = AddAnimator(controller, "Unscaled");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;

    // The scale is global, so both animators run under it and differ only in updateMode.
    Time::SetTimeScale(0.0f);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(X(scaled), 0.0f);
    EXPECT_NEAR(X(unscaled), 0.5f, 1e-4);

    Time::SetTimeScale(1.0f);
    engine.RunFrames(15);
    // The scaled animator starts from 0 and gains 15/60 = 0.25, while the other goes on from 0.5
    // to 0.75.
    EXPECT_NEAR(X(scaled), 0.25f, 1e-4);
    EXPECT_NEAR(X(unscaled), 0.75f, 1e-4);
}

TEST_F(AnimatorScene, DisabledAnimatorDoesNotAdvanceAndEnablingRestartsTheDefaultState) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Slide", SlideX("slide", 0, 1, 1));
    Animator* animator = AddAnimator(controller);
    engine.RunFrames(30);
    animator->SetEnabled(false);
    // The position reached is kept and compared with itself later, so the check rests on no exact
    // value.
    const float x = X(animator);
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(X(animator), x);

    animator->SetEnabled(true);
    // Read before a frame runs: enabling itself puts the first pose back. A resumed clip would
    // still stand at about 0.5 here.
    EXPECT_FLOAT_EQ(X(animator), 0.0f);
    engine.RunFrames(6);
    // 6 frames from the start give 0.1; going on from the old place would give about 0.6.
    EXPECT_NEAR(X(animator), 0.1f, 1e-4);
}

TEST_F(AnimatorScene, SpeedScalesPlayback) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Slide", SlideX("slide", 0, 1, 1), 2.0f);
    Animator* animator = AddAnimator(controller);
    animator->speed = 0.25f; // with the state's 2: half speed
    engine.RunFrames(30);
    // The two speeds multiply: 0.25 x 2 = 0.5, so half a second of frames plays a quarter of the
    // clip.
    EXPECT_NEAR(X(animator), 0.25f, 1e-4);
}

TEST_F(AnimatorScene, LoopingClipWrapsAndOneShotClipHoldsItsEnd) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Loop", SlideX("loop", 0, 1, 1, true));
    controller->AddState("Once", SlideX("once", 0, 1, 1, false));
    // Both animators share one controller, yet each keeps its own state and time.
    Animator* loop = AddAnimator(controller);
    Animator* once = AddAnimator(controller);
    // Without this call the second animator would stay in Loop, the default state.
    once->Play("Once");
    engine.RunFrames(75);
    // 75 frames are 1.25 s: the looping clip has wrapped to 0.25, while the one-shot stops at its
    // last value of 1.
    EXPECT_NEAR(X(loop), 0.25f, 1e-3);
    EXPECT_FLOAT_EQ(X(once), 1.0f);
    // Normalized time keeps counting past whole loops, so it reads 1.25 where the position reads
    // 0.25.
    EXPECT_NEAR(loop->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f, 1e-3);
}

struct ChoiceCase {
    int choice;
    const char* expected;
};

// Adds a parameter to the fixture, so the test body runs once for each ChoiceCase.
class RandomChoice : public AnimatorScene, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RandomChoice, IntegerConditionsPickTheState) {
    auto controller = std::make_shared<AnimatorController>();
    // A state may have no clip; it can still be the default one and be left by a transition.
    controller->AddState("Idle", nullptr);
    controller->AddState("Dance", SlideX("dance", 0, 1, 1));
    controller->AddState("Spin", SlideX("spin", 0, -1, 1));
    controller->AddInteger("RandomChoice", 0);
    controller->AddTrigger("RandomizeTrigger");
    // Both conditions must hold, the trigger and the number. A choice of 2 gives Dance and 3 gives
    // Spin, while 1 meets neither transition and the animator stays in Idle.
    controller->AddAnyStateTransition("Dance").OnTrigger("RandomizeTrigger").WhenInt("RandomChoice", AnimatorConditionMode::Equals, 2);
    controller->AddAnyStateTransition("Spin").OnTrigger("RandomizeTrigger").WhenInt("RandomChoice", AnimatorConditionMode::Equals, 3);
    Animator* animator = AddAnimator(controller);

    animator->SetInteger("RandomChoice", GetParam().choice);
    animator->SetTrigger("RandomizeTrigger");
    engine.RunFrames(1);
    EXPECT_EQ(State(animator), GetParam().expected);
    // Unlike a trigger, an integer is not used up by the transition that tests it.
    EXPECT_EQ(animator->GetInteger("RandomChoice"), GetParam().choice);
}

INSTANTIATE_TEST_SUITE_P(Choices, RandomChoice,
                         ::testing::Values(ChoiceCase{2, "Dance"}, ChoiceCase{3, "Spin"}, ChoiceCase{1, "Idle"}));

TEST_F(AnimatorScene, PlaySwitchesAtOnceAndUnknownStateChangesNothing) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", SlideX("idle", 0, 0, 1, true));
    controller->AddState("On", SlideX("on", 5, 6, 1));
    Animator* animator = AddAnimator(controller);
    animator->Play("On", 0.5f);
    EXPECT_EQ(State(animator), "On");
    // Play poses the object at once, with no frame between: halfway from 5 to 6 is 5.5.
    EXPECT_FLOAT_EQ(X(animator), 5.5f);

    std::vector<std::string> warnings;
    auto logLines = Debug::logMessageReceived().Subscribe(
        [&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
    animator->Play("Off");
    // Ends the subscription, so later log lines no longer reach the list.
    logLines.Reset();
    // An unknown name leaves the current state playing and gives one warning that quotes the name.
    EXPECT_EQ(State(animator), "On");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Off'"), std::string::npos);
}

TEST_F(AnimatorScene, RebindReturnsToTheDefaultStateAndParameterDefaults) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", SlideX("idle", 0, 0, 1, true));
    controller->AddState("Other", SlideX("other", 3, 3, 1, true));
    controller->AddInteger("Mode", 7);
    controller->AddTrigger("Go");
    Animator* animator = AddAnimator(controller);
    animator->Play("Other");
    animator->SetInteger("Mode", 1);
    animator->SetTrigger("Go");
    animator->Rebind();
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(animator->GetInteger("Mode"), 7);
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    // The pose goes back too, without a frame: Other held x at 3 and Idle puts it at 0.
    EXPECT_FLOAT_EQ(X(animator), 0.0f);
}

TEST_F(AnimatorScene, CurvesDriveChildrenFloatsAndActiveFlags) {
    auto clip = std::make_shared<AnimationClip>("fade", false);
    // The curve runs from 0 to 1, so a reading of 0 below shows that the setter was called and -1
    // that it was not.
    float alpha = -1.0f;
    clip->Float("Panel", "alpha", [&alpha](GameObject&, float v) { alpha = v; }, AnimationCurve::Linear(0, 0, 1, 1));
    clip->LocalScale("Panel", AnimationCurve::Linear(0, 0, 1, 2));
    clip->LocalEulerAngles("Panel/Icon", Axis::Y, AnimationCurve::Linear(0, 0, 1, 90));
    // Steps holds each value until the next key: the icon is off until 0.5 s, then on.
    clip->Active("Panel/Icon", AnimationCurve::Steps({{0, 0}, {0.5f, 1}}));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Fade", clip);

    engine.scene().BeginBuild();
    GameObject* root = engine.scene().CreateGameObject("Root");
    GameObject* panel = engine.scene().CreateGameObject("Panel", root->transform());
    GameObject* icon = engine.scene().CreateGameObject("Icon", panel->transform());
    root->AddComponent<Animator>()->runtimeAnimatorController = controller;
    engine.scene().EndBuild();

    // The first pose comes with the end of the build, before a frame has run.
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_FALSE(icon->activeSelf());
    engine.RunFrames(45);
    // 45 frames are 0.75 s, so alpha is 0.75, the scale 2 x 0.75 = 1.5 and the angle 90 x 0.75 =
    // 67.5. The icon began inactive, so its curves must reach inactive objects as well.
    EXPECT_NEAR(alpha, 0.75f, 1e-4);
    EXPECT_NEAR(panel->transform()->localScale().z, 1.5f, 1e-4);
    EXPECT_NEAR(icon->transform()->localEulerAngles().y, 67.5f, 1e-2);
    EXPECT_TRUE(icon->activeSelf());
}

TEST(AnimationCurve, EvaluatesKeysSegmentsAndEnds) {
    // Arguments run time, value, time, value: from 10 at 1 s to 20 at 3 s, so 2 s gives 15.
    // Outside the keys the nearest end value holds.
    const auto linear = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(linear.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(linear.Evaluate(4), 20);
    const auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Easing starts slowly, so early on the curve lies below the straight line, although both meet
    // at the middle.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    const auto steps = AnimationCurve::Steps({{0, 1}, {1, 0}, {2, 1}});
    EXPECT_FLOAT_EQ(steps.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(steps.Evaluate(1.5f), 0);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

} // namespace
} // namespace engine
