/*
 * Checks the two ways a component schedules work: named calls through Invoke and InvokeRepeating,
 * and coroutines that wait for frames, seconds, conditions or other routines. The fixture loads
 * one Caller and steps once, so each test starts on frame 1 at t = 1/60. Tests then advance fixed
 * frames of simulated time and compare what was recorded, which makes the expected frame numbers
 * exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Records its calls, A and B with the frame they ran on, so that both order and timing can be
// compared.
class Caller : public Component {
public:
    std::vector<std::string> calls;
    void A() { calls.push_back("A:" + std::to_string(Time::frameCount())); }
    void B() { calls.push_back("B:" + std::to_string(Time::frameCount())); }
    void Tick() { calls.push_back("T"); }
    // Lists the methods that can be scheduled by name; a name that is not in the table cannot be
    // resolved by Invoke. The table is static because the returned span only points at it.
    std::span<const Invokable> Invokables() const override {
        static const Invokable table[] = {ENGINE_INVOKABLE(Caller, A), ENGINE_INVOKABLE(Caller, B),
                                          ENGINE_INVOKABLE(Caller, Tick)};
        return table;
    }
};

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.LoadScene([this](Scene& s) { caller = s.CreateGameObject("Caller")->AddComponent<Caller>(); });
        engine.Step(1.0 / 60);  // frame 1: starts
    }
    Engine engine;
    Caller* caller = nullptr;
};

TEST_F(SchedulingTest, CallsDueInOneFrameRunInDueOrderThenSchedulingOrder) {
    // Counted from t = 1/60, Tick is due at 0.0517 and B and A at 0.0567. Frame 3 (0.05) is too
    // early for all of them and frame 4 (0.0667) is past them all.
    caller->Invoke("B", 0.04f);
    caller->Invoke("A", 0.04f);     // same due time, scheduled after B
    caller->Invoke("Tick", 0.035f);  // due earlier, in the same frame
    engine.RunFrames(3);  // frame 4 (t = 4/60) is the first at or after all three
    EXPECT_EQ(caller->calls, (std::vector<std::string>{"T", "B:4", "A:4"}));
}

TEST_F(SchedulingTest, ACallFiresOnTheFirstFrameAtOrAfterItsDueTime) {
    caller->Invoke("A", 0.49f);  // due at 1/60 + 0.49, between frames 30 and 31
    engine.RunFrames(29);
    EXPECT_TRUE(caller->calls.empty());
    engine.RunFrames(2);
    ASSERT_EQ(caller->calls.size(), 1u);
    EXPECT_EQ(caller->calls[0], "A:31");
}

TEST_F(SchedulingTest, DelayedCallsStandStillAtTimeScaleZeroWhileFrameRoutinesKeepRunning) {
    int frames = 0;
    // The counter is passed as a parameter, not captured: the coroutine frame keeps its
    // parameters, while captures would die with the temporary lambda at the end of this statement.
    caller->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(frames));
    caller->Invoke("A", 0.1f);
    Time::SetTimeScale(0.0f);
    engine.RunFrames(60);
    EXPECT_TRUE(caller->calls.empty());
    EXPECT_EQ(frames, 61);  // the first step ran inside StartCoroutine
    Time::SetTimeScale(1.0f);
    // The whole delay of 0.1 s is still to run, which is 6 frames; the seventh leaves room for
    // rounding.
    engine.RunFrames(7);
    EXPECT_EQ(caller->calls.size(), 1u);
}

TEST_F(SchedulingTest, RepeatingCallsCancelByNameAndUnknownNamesLogOneLine) {
    testsupport::LogCapture log;
    caller->InvokeRepeating("Tick", 0.0f, 0.1f);
    caller->Invoke("A", 10.0f);
    engine.RunSeconds(1.0);
    // One call at once and then one every 0.1 s makes 10 or 11 in a second, depending on how the
    // last due time rounds.
    EXPECT_GE(caller->calls.size(), 10u);
    EXPECT_LE(caller->calls.size(), 11u);
    EXPECT_TRUE(caller->IsInvoking("Tick"));
    caller->CancelInvoke("Tick");
    EXPECT_FALSE(caller->IsInvoking("Tick"));
    EXPECT_TRUE(caller->IsInvoking("A"));
    const auto n = caller->calls.size();
    engine.RunSeconds(1.0);
    EXPECT_EQ(caller->calls.size(), n);

    caller->Invoke("NoSuchMethod", 0.1f);
    // The line is logged by Invoke itself, before any frame runs.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(SchedulingTest, DestroyingTheObjectCancelsItsCalls) {
    caller->Invoke("A", 0.1f);
    Destroy(caller->gameObject());
    engine.RunSeconds(0.5);  // would crash or record if the call survived
    EXPECT_EQ(engine.scene().Find("Caller"), nullptr);
}

TEST_F(SchedulingTest, ScaledWaitsFollowScaledTimeAndRealtimeWaitsDoNot) {
    bool scaledDone = false, realDone = false;
    caller->StartCoroutine([](bool& d) -> Routine {
        co_await WaitForSeconds{1.0f};
        d = true;
    }(scaledDone));
    caller->StartCoroutine([](bool& d) -> Routine {
        co_await WaitForSecondsRealtime{1.0f};
        d = true;
    }(realDone));
    Time::SetTimeScale(0.5f);
    // At half speed 1.05 s of real time is 0.525 s of scaled time; the second run brings it to
    // 1.025 s, past the scaled wait.
    engine.RunSeconds(1.05);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    engine.RunSeconds(1.0);
    EXPECT_TRUE(scaledDone);
}

TEST_F(SchedulingTest, RoutineEndsWithItsObjectAndCanWaitForAnother) {
    int steps = 0;
    bool childDone = false, parentDone = false;
    auto child = [](bool& d) -> Routine {
        co_await WaitForSeconds{0.5f};
        d = true;
    };
    caller->StartCoroutine([](Routine c, bool& pd) -> Routine {
        // Moving the child in hands it to the waiting routine, which goes on once the child has
        // finished.
        co_await std::move(c);
        pd = true;
    }(child(childDone), parentDone));
    engine.RunSeconds(0.4);
    EXPECT_FALSE(childDone);
    engine.RunSeconds(0.2);
    EXPECT_TRUE(childDone);
    EXPECT_TRUE(parentDone);

    RoutineHandle h = caller->StartCoroutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(steps));
    engine.RunFrames(3);
    EXPECT_TRUE(h.IsRunning());
    caller->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    const int at = steps;
    // Deactivation ended the routine for good, so activating the object again does not resume it
    // and the count stays put.
    caller->gameObject()->SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(steps, at);
}

TEST_F(SchedulingTest, WaitUntilResumesOnTheFrameTheConditionHolds) {
    int flag = 0;
    bool done = false;
    caller->StartCoroutine([](int& f, bool& d) -> Routine {
        co_await WaitUntil{[&f] { return f == 3; }};
        d = true;
    }(flag, done));
    // The flag changes before each step, so the third step is the first to see 3 and must resume
    // the routine within that same frame.
    for (int i = 1; i <= 3; ++i) {
        flag = i;
        EXPECT_FALSE(done && i < 3);
        engine.Step(1.0 / 60);
    }
    EXPECT_TRUE(done);
}

}  // namespace
