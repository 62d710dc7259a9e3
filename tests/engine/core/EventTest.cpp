/*
 * Checks how Event behaves when its handler list changes at awkward moments: handlers that remove
 * themselves or others, throw, or destroy the event while it is being raised. A handler lives as
 * long as the Subscription that Subscribe returned, so the tests steer lifetimes by resetting,
 * moving or scoping those handles, then compare call logs, counters and Count().
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

TEST(EventTest, HandlerMayRemoveItselfAndOthersDuringARaiseAndAThrowDoesNotStopTheRest) {
    Event<int> ev;
    std::vector<std::string> calls;
    Subscription self, later;
    // The handlers capture self and later by reference, so at raise time they see the handles
    // assigned after the lambdas were made.
    self = ev.Subscribe([&](int) {
        calls.push_back("self");
        self.Reset();
    });
    Subscription thrower = ev.Subscribe([&](int) { throw std::runtime_error("handler failed"); });
    Subscription remover = ev.Subscribe([&](int) {
        calls.push_back("remover");
        later.Reset();
    });
    later = ev.Subscribe([&](int) { calls.push_back("later"); });
    testsupport::LogCapture log;
    ev.Raise(1);
    // The thrower sits between self and remover, so remover's entry shows that the raise went on.
    // later was removed before its turn and is not called.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));
    EXPECT_EQ(log.Count(LogType::Exception), 1);
    calls.clear();
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
    // Throwing does not unsubscribe a handler, so the thrower still counts beside remover.
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(EventTest, ASubscriptionHoldsItsHandlerUntilItEndsAndAMoveHandsItOn) {
    Event<> ev;
    int a = 0, b = 0;
    {
        Subscription first = ev.Subscribe([&] { ++a; });
        ev.Raise();
        Subscription moved = std::move(first);
        EXPECT_FALSE(first.Active());
        EXPECT_TRUE(moved.Active());
        first.Reset();  // the moved-from one owns nothing: the handler stays
        ev.Raise();
        EXPECT_EQ(a, 2);

        // Assigning over a live subscription ends the handler it held.
        moved = ev.Subscribe([&] { ++b; });
        ev.Raise();
        EXPECT_EQ(a, 2);
        EXPECT_EQ(b, 1);
        EXPECT_EQ(ev.Count(), 1u);
    }
    EXPECT_EQ(ev.Count(), 0u);
    ev.Raise();
    EXPECT_EQ(b, 1);

    Subscription reset = ev.Subscribe([&] { ++b; });
    reset.Reset();
    reset.Reset();
    ev.Raise();
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(reset.Active());
}

TEST(EventTest, ASubscriptionOutlivingItsEventEndsHarmlessly) {
    Subscription sub;
    {
        Event<int> ev;
        sub = ev.Subscribe([](int) {});
        EXPECT_TRUE(sub.Active());
    }
    EXPECT_FALSE(sub.Active());
    sub.Reset();
    Subscription moved = std::move(sub);
    EXPECT_FALSE(moved);
}

TEST(EventTest, AnEventDestroyedDuringItsRaiseCallsNoFurtherHandler) {
    // Held by pointer so that a handler can destroy the event while Raise is still running on it.
    auto ev = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    Subscription killer = ev->Subscribe([&] {
        calls.push_back("killer");
        ev.reset();
    });
    Subscription after = ev->Subscribe([&] { calls.push_back("after"); });
    ev->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
    EXPECT_FALSE(killer.Active());
    EXPECT_FALSE(after.Active());
}

TEST(EventTest, AHandlerThatOwnsSubscriptionsToItsEventTakesThemAlongWhenRemoved) {
    // Removing the outer handler destroys it, and with it the subscriptions it owns, which take
    // themselves off the same list while that list is being changed.
    Event<> ev;
    int calls = 0;
    auto inner = std::make_shared<Subscription>();
    Subscription outer = ev.Subscribe([&calls, inner] { ++calls; });
    Subscription middle = ev.Subscribe([&] { ++calls; });
    *inner = ev.Subscribe([&] { ++calls; });
    // The copy inside outer's lambda is now the only owner, so removing outer also ends the inner
    // subscription.
    inner.reset();
    ev.Raise();
    EXPECT_EQ(calls, 3);
    outer.Reset();
    // Only middle is left, so the next raise adds one call to the three already counted.
    EXPECT_EQ(ev.Count(), 1u);
    ev.Raise();
    EXPECT_EQ(calls, 4);
}

}  // namespace
