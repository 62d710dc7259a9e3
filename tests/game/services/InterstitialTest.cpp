/*
 * Checks when an interstitial ad may be shown, loaded and paid for, and that the step after a run
 * always hands control back through OnAdClosed. Build stores the time of the last ad, loads the
 * manager and subscribes a counter to OnAdClosed; the tests then call the manager and let the
 * mediation fake answer, close or pay. Time between ads is measured on the fake's settable UTC
 * clock, not by running frames. The stored time has to be in PlayerPrefs before the scene loads,
 * because the manager reads and may correct it as it starts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/services/AdRevenueTracker.h"
#include "game/services/GameTelemetryController.h"
#include "game/services/InterstitialAdManager.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

// The expected log texts below spell this id out, so the two must change together.
constexpr const char* kUnit = "test-interstitial";

class InterstitialTest : public ServicesTest {
protected:
    InterstitialTest() : ServicesTest("interstitial") {}

    // The manager, with the time of the last ad stored `secondsAgo` before now (none: fresh install).
    void Build(std::optional<std::int64_t> secondsAgo, float minNoAdTime = 30.0f) {
        // With no value nothing is written, but nothing is erased either: a time the test stored
        // itself stays in place for the manager to read.
        if (secondsAgo) engine::PlayerPrefs::SetString("LastAdUnixTime", std::to_string(fakes.bridge.utcNow - *secondsAgo));
        Load([=, this](engine::Scene& s) {
            auto* t = s.CreateGameObject("Telemetry")->AddComponent<GameTelemetryController>();
            t->analyticsEnabled = false;  // ad events do not pass the gate, so they must still arrive
            ads = s.CreateGameObject("InterstitialAdManager")->AddComponent<InterstitialAdManager>();
            ads->minNoAdTime = minNoAdTime;
            s.CreateGameObject("AdRevenueTracker")->AddComponent<AdRevenueTracker>();
        });
        // Each Build has a new manager, so the count restarts and the subscription moves over to
        // the new event.
        closes = 0;
        adClosed = ads->OnAdClosed.Subscribe([this] { ++closes; });
    }
    // Event names in the order they were sent, without the revenue event, which does not belong to
    // the ad step.
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> names;
        for (const auto& e : fakes.analytics.events)
            if (e.name != "ad_impression") names.push_back(e.name);
        return names;
    }

    InterstitialAdManager* ads = nullptr;
    int closes = 0;
    engine::Subscription adClosed;
};

// The ad step after a run: pacing, readiness and the show's outcome, and OnAdClosed on every path.
TEST_F(InterstitialTest, PacingTable) {
    enum class Show { Closes, Fails };
    // One row is one call of TryShowInterstitial; shown means that a show was requested, even if
    // the display then fails.
    struct Case {
        const char* name;
        std::int64_t secondsSinceLastAd;
        float minNoAdTime;
        bool ready;
        Show show;
        bool shown;
        std::vector<std::string> events;  // sent by the ad step
        bool loadRequested;
    };
    // The pause is compared as "less than": 20 of 30 s is skipped, exactly 30 of 30 is shown, and
    // 30 of 30.5 is skipped, so the limit must not be cut to whole seconds. A new load is asked
    // for whenever no ad is left afterwards, also when the step was skipped for time.
    const Case cases[] = {
        {"too soon, ad ready", 20, 30, true, Show::Closes, false, {"interstitial_skipped_ad_time"}, false},
        {"too soon, no ad", 20, 30, false, Show::Closes, false, {"interstitial_skipped_ad_time", "load_ad"}, true},
        {"exactly the pause, ad ready", 30, 30, true, Show::Closes, true, {"load_ad"}, true},
        {"pause passed, no ad", 31, 30, false, Show::Closes, false, {"interstitial_failed", "load_ad"}, true},
        // The ad that failed to show is still there, so no new load is asked for.
        {"pause passed, display fails", 300, 30, true, Show::Fails, true, {}, false},
        {"no pause at all", 1, 0, true, Show::Closes, true, {"load_ad"}, true},
        {"fractional pause not reached", 30, 30.5f, true, Show::Closes, false, {"interstitial_skipped_ad_time"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.mediation.readyUnits.clear();
        if (c.ready) fakes.mediation.readyUnits.insert(kUnit);
        fakes.mediation.showAnswer = c.show == Show::Fails ? sdk::ScriptedAnswer::Failure("no fill") : sdk::ScriptedAnswer::Success();
        // A requested load stays open, so no ad becomes ready in the middle of a row.
        fakes.mediation.loadAnswer = sdk::ScriptedAnswer::Never();
        fakes.mediation.showRequests.clear();
        // Emptied before Build, so the rows that expect no load also require that loading the
        // scene asks for none.
        fakes.mediation.loadRequests.clear();
        Build(c.secondsSinceLastAd, c.minNoAdTime);
        // Emptied after Build, so that only events from the ad step are compared.
        fakes.analytics.events.clear();

        ads->TryShowInterstitial();
        // Checked before any frame runs: when no ad is shown, OnAdClosed is raised inside the call
        // itself.
        if (!c.shown) {
            EXPECT_EQ(closes, 1) << "the menu returns at once";
        }
        // Gives the scripted answer to the show request time to arrive; a failed display raises
        // OnAdClosed here.
        Frame();
        EXPECT_EQ(fakes.mediation.showRequests.size(), c.shown ? 1u : 0u);
        if (c.shown && c.show == Show::Closes) {
            EXPECT_EQ(closes, 0) << "waits for the ad to close";
            // The time is stored when the ad is displayed, before the player closes it.
            EXPECT_EQ(engine::PlayerPrefs::GetString("LastAdUnixTime"), std::to_string(fakes.bridge.utcNow));
            fakes.mediation.CloseInterstitial(kUnit);
        }
        EXPECT_EQ(closes, 1) << "exactly one close on every path";
        EXPECT_EQ(AdEvents(), c.events);
        EXPECT_EQ(!fakes.mediation.loadRequests.empty(), c.loadRequested);
    }
}

// A missing, future or unreadable time is replaced by the current one, in memory and in
// PlayerPrefs; a valid past time is kept. "12ab" begins with digits, so accepting just the part
// that parses would be wrong.
TEST_F(InterstitialTest, StoredTimeOfTheLastAd) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool corrected;
    };
    const std::int64_t now = fakes.bridge.utcNow;
    const Case cases[] = {
        {"fresh install", std::nullopt, true},
        {"clock set back", std::to_string(now + 3600), true},
        {"text that does not parse", std::string("12ab"), true},
        {"an hour ago", std::to_string(now - 3600), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::DeleteAll();
        if (c.stored) engine::PlayerPrefs::SetString("LastAdUnixTime", *c.stored);
        log.lines.clear();
        // Build gets no time of its own here, as it would overwrite the stored text under test.
        Build(std::nullopt);
        const std::int64_t expected = c.corrected ? now : now - 3600;
        EXPECT_EQ(ads->lastAdShownUnixTime, expected);
        EXPECT_EQ(engine::PlayerPrefs::GetString("LastAdUnixTime"), std::to_string(expected));
        EXPECT_EQ(LineCount("Set or corrected last ad time to current time."), c.corrected ? 1 : 0);
        // The same moment on the game's clock, which is near 0 just after loading: an ad an hour
        // ago lies at about -3600.
        EXPECT_NEAR(ads->lastAdShownTime, c.corrected ? 0.0f : -3600.0f, 0.1f);
    }
    // With the pause starting at the start of this install, an ad 20 s later is skipped.
    fakes.mediation.readyUnits.insert(kUnit);
    engine::PlayerPrefs::DeleteAll();
    Build(std::nullopt);
    // Moves the clock without running frames; 20 s is below the default pause of 30 s.
    fakes.bridge.utcNow += 20;
    ads->TryShowInterstitial();
    EXPECT_EQ(fakes.EventCount("interstitial_skipped_ad_time"), 1);
    EXPECT_EQ(closes, 1);
}

// The second call comes while the first load is open and must not send another request or event.
// After the answer at 0.5 s the ad is ready, and a further call is refused for that reason
// instead.
TEST_F(InterstitialTest, OneLoadAtATimeAndNoneWhileReady) {
    fakes.mediation.loadAnswer = sdk::ScriptedAnswer::Success(0.5);
    Build(1000);
    ads->LoadInterstitial();
    ads->LoadInterstitial();
    EXPECT_EQ(fakes.EventCount("load_ad"), 1);
    EXPECT_EQ(LineCount("Interstitial ad is already loading."), 1);
    Run(0.6);
    EXPECT_EQ(LineCount("Interstitial ad loaded for test-interstitial"), 1);
    ads->LoadInterstitial();
    EXPECT_EQ(LineCount("Interstitial ad is already loaded."), 1);
    EXPECT_EQ(fakes.mediation.loadRequests.size(), 1u);

    // A failed load clears the flag, and the next call tries again.
    fakes.mediation.readyUnits.clear();
    fakes.mediation.loadAnswer = sdk::ScriptedAnswer::Failure("no fill", 204);
    ads->LoadInterstitial();
    Frame();
    EXPECT_EQ(LineCount("Interstitial ad failed to load for test-interstitial with error: Code: 204, Message: no fill"), 1);
    ads->LoadInterstitial();
    // One load that succeeded and two that were tried after it; the calls refused above never
    // reached mediation.
    EXPECT_EQ(fakes.mediation.loadRequests.size(), 3u);
}

// The first load is triggered by the end of mediation's start, not by a call from the test. After
// the manager is destroyed, the hidden event must no longer reach it, or closes would rise.
TEST_F(InterstitialTest, MediationStartLoadsTheFirstAdAndADestroyedManagerHearsNothing) {
    Build(1000);
    fakes.mediation.Initialize();
    Frame();
    EXPECT_EQ(fakes.mediation.loadRequests, std::vector<std::string>{kUnit});
    engine::Destroy(ads->gameObject());
    Frame();
    fakes.mediation.onInterstitialHidden().Raise(kUnit, sdk::AdInfo{});
    EXPECT_EQ(closes, 0);
}

TEST_F(InterstitialTest, RevenueGoesToAnalyticsRoundedAndToAttributionWhole) {
    Build(1000);
    // Has more digits than a float can hold, so the trip through single precision visibly changes
    // it.
    const double revenue = 0.0012345678;
    sdk::AdInfo info{kUnit, "INTER", "SomeNetwork", "", revenue};
    fakes.mediation.PayRevenue(kUnit, info);
    ASSERT_EQ(fakes.EventCount("ad_impression"), 1);
    const auto& e = fakes.analytics.events.back();
    // The parameters are compared as a list, so their order counts too; the value is at index 4,
    // which the check below reads.
    const std::vector<sdk::AnalyticsParameter> expected{
        {"ad_platform", "test-mediation"}, {"ad_source", "SomeNetwork"}, {"ad_format", "INTER"},
        {"ad_unit_name", kUnit},           {"value", static_cast<double>(static_cast<float>(revenue))},
        {"currency", "USD"},
    };
    EXPECT_EQ(e.parameters, expected);
    EXPECT_NE(std::get<double>(e.parameters[4].value), revenue) << "analytics gets single precision";
    ASSERT_EQ(fakes.attribution.revenues.size(), 1u);
    EXPECT_EQ(fakes.attribution.revenues[0].eventName, "ad");
    EXPECT_EQ(fakes.attribution.revenues[0].currency, "USD");
    // Compared exactly, since attribution must get the double without the rounding.
    EXPECT_EQ(fakes.attribution.revenues[0].amount, revenue);

    // Rewarded revenue is reported the same way; an attribution failure is only logged.
    fakes.attribution.error = "attribution offline";
    fakes.mediation.PayRevenue("rewarded-unit", sdk::AdInfo{"rewarded-unit", "REWARDED", "SomeNetwork", "", 0.5}, true);
    EXPECT_EQ(fakes.EventCount("ad_impression"), 2);
    // Still the one entry from before: the failing fake records nothing, while the analytics event
    // above was sent all the same.
    EXPECT_EQ(fakes.attribution.revenues.size(), 1u);
    EXPECT_EQ(LineCount("attribution offline"), 1);
}

}  // namespace
