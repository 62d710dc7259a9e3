/*
 * Tests the parts that asynchronous services are built from: answers with a scripted delay, events
 * with several handlers, and tasks that can be continued or awaited. Time moves only when a test
 * runs frames or seconds, so each check sits at a known moment. A thread through the tests is the
 * receiver: a callback or routine tied to an object or component must stay silent once that is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SdkFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "sdk/common/ScriptedAnswer.h"
#include "sdk/common/ServiceEvent.h"
#include "sdk/common/Task.h"

namespace {

class CommonTest : public SdkFixture {};

TEST_F(CommonTest, ScriptedAnswersArriveOnTimeOnTheFrameLoopOrNever) {
    struct Seen {
        int successes = 0;
        std::string failure;
    };
    Seen now, late, never, failed;
    auto deliver = [](const sdk::ScriptedAnswer& a, Seen& s) {
        // Code and message are joined into one string, so "7offline" checks both at once.
        a.Deliver([&s] { ++s.successes; }, [&s](int code, const std::string& m) { s.failure = std::to_string(code) + m; });
    };
    deliver(sdk::ScriptedAnswer::Success(), now);
    deliver(sdk::ScriptedAnswer::Success(1.0), late);
    deliver(sdk::ScriptedAnswer::Never(), never);
    deliver(sdk::ScriptedAnswer::Failure("offline", 7), failed);
    EXPECT_EQ(now.successes, 0);  // never inside the call
    Frames(1);
    EXPECT_EQ(now.successes, 1);
    EXPECT_EQ(failed.failure, "7offline");
    // One frame and 0.9 s fall short of the 1.0 s delay; the next 0.2 s passes it.
    Seconds(0.9);
    EXPECT_EQ(late.successes, 0);
    Seconds(0.2);
    EXPECT_EQ(late.successes, 1);
    Seconds(10);
    EXPECT_EQ(never.successes, 0);
    EXPECT_EQ(never.failure, "");
    EXPECT_EQ(now.successes, 1);
}

TEST_F(CommonTest, EventSkipsDestroyedReceiversAndSurvivesAThrowingHandler) {
    sdk::ServiceEvent<int> event;
    auto receiver = std::make_unique<engine::Object>();
    int guarded = 0, plain = 0;
    auto tied = event.Subscribe(receiver.get(), [&](int v) { guarded += v; });
    auto throwing = event.Subscribe([](int) { throw std::runtime_error("handler broke"); });
    auto untied = event.Subscribe([&](int v) { plain += v; });
    int exceptionLines = 0;
    auto logLines = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string&, const std::string&, engine::LogType t) { exceptionLines += t == engine::LogType::Exception; });
    // The first raise adds 2 to both counters; the second, after the receiver is gone, adds 3 to
    // plain alone, giving 2 and 5. The throwing handler logs one exception per raise and must not
    // keep the others from running.
    event.Raise(2);
    receiver.reset();
    event.Raise(3);
    logLines.Reset();
    EXPECT_EQ(guarded, 2);
    EXPECT_EQ(plain, 5);
    EXPECT_EQ(exceptionLines, 2);
}

TEST_F(CommonTest, TaskContinuationsRespectReceiversAndRunOnce) {
    sdk::Task<int> task;
    auto receiver = std::make_unique<engine::Object>();
    int guarded = 0, plain = 0;
    task.ContinueWith(receiver.get(), [&](const sdk::Task<int>& t) { guarded += t.Result(); });
    task.ContinueWith([&](const sdk::Task<int>& t) { plain += t.Result(); });
    receiver.reset();
    // The receiver is already gone, so its continuation is skipped although it was attached while
    // the object lived.
    task.SetResult(4);
    task.SetResult(9);  // the first completion wins
    task.SetError("late error");
    EXPECT_EQ(guarded, 0);
    EXPECT_EQ(plain, 4);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    task.ContinueWith([&](const sdk::Task<int>& t) { plain += t.Result(); });  // already done: at once
    EXPECT_EQ(plain, 8);

    auto failed = sdk::Task<int>::FromError("no network");
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(failed.Error(), "no network");
}

// Awaits a task in a routine, as the start-up awaits the remote configuration.
class Awaiter : public engine::Component {
public:
    sdk::Task<std::string> task;
    // Must be set before the task completes, as Wait writes through it without a check.
    std::string* seen = nullptr;
    void Start() override { StartCoroutine(Wait()); }
    engine::Routine Wait() {
        // The await yields the completed task and not its value, so a failure arrives as a state
        // to test.
        auto done = co_await task;
        *seen = done.IsFaulted() ? "error: " + done.Error() : done.Result();
    }
};

TEST_F(CommonTest, RoutineAwaitsATaskAndStopsWithItsComponent) {
    std::string first, second;
    Awaiter* a = nullptr;
    Awaiter* b = nullptr;
    engine.LoadScene([&](engine::Scene& scene) {
        a = scene.CreateGameObject("A")->AddComponent<Awaiter>();
        a->seen = &first;
        b = scene.CreateGameObject("B")->AddComponent<Awaiter>();
        b->seen = &second;
    });
    // Copies share their completion with the originals, so setting ta wakes the routine that
    // awaits a->task. They are taken now because b must not be used after its object is destroyed.
    sdk::Task<std::string> ta = a->task, tb = b->task;
    // Gives both routines time to start and reach their await before B goes away.
    Frames(2);
    engine::Destroy(b->gameObject());
    Frames(1);
    ta.SetError("timed out");
    tb.SetResult("too late");
    Frames(2);
    EXPECT_EQ(first, "error: timed out");
    EXPECT_EQ(second, "");
}

}  // namespace
