/*
 * Checks that ad requests on the desktop and fake services are answered through events or
 * callbacks, and in what order. An EventLog subscribes to a mediation object and turns its events
 * into text lines, which a test takes and compares after letting frames or seconds pass. Requests
 * such as load and show are answered only as time advances, so each check follows a Frames or
 * Seconds call, whereas closing a card is logged at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "sdk/ads/DesktopMobileAds.h"
#include "sdk/ads/FakeMobileAds.h"
#include "sdk/mediation/DesktopAdMediation.h"
#include "sdk/mediation/FakeAdMediation.h"

namespace {

// Every interstitial event, as one line each.
struct EventLog {
    std::vector<std::string> lines;
    std::vector<engine::Subscription> subscriptions;
    // The handlers capture this, so the log must stay at the same address for as long as they are
    // subscribed. Attach it before the first request, or early events go unrecorded.
    void Attach(sdk::AdMediation& m) {
        subscriptions.push_back(m.onSdkInitialized().Subscribe([this] { lines.push_back("initialized"); }));
        subscriptions.push_back(m.onInterstitialLoaded().Subscribe([this](const std::string& u, const sdk::AdInfo&) { lines.push_back("loaded " + u); }));
        subscriptions.push_back(m.onInterstitialLoadFailed().Subscribe(
            [this](const std::string& u, const sdk::AdErrorInfo& e) { lines.push_back("load failed " + u + ": " + e.message); }));
        subscriptions.push_back(m.onInterstitialDisplayed().Subscribe([this](const std::string& u, const sdk::AdInfo&) { lines.push_back("displayed " + u); }));
        subscriptions.push_back(m.onInterstitialHidden().Subscribe([this](const std::string& u, const sdk::AdInfo&) { lines.push_back("hidden " + u); }));
        subscriptions.push_back(m.onInterstitialClicked().Subscribe([this](const std::string& u, const sdk::AdInfo&) { lines.push_back("clicked " + u); }));
        subscriptions.push_back(m.onInterstitialDisplayFailed().Subscribe([this](const std::string& u, const sdk::AdErrorInfo& e, const sdk::AdInfo&) {
            lines.push_back("display failed " + u + ": " + e.message);
        }));
        subscriptions.push_back(m.onInterstitialRevenuePaid().Subscribe([this](const std::string& u, const sdk::AdInfo& i) {
            lines.push_back("revenue " + u + " " + i.networkName + " " + std::to_string(i.revenue));
        }));
    }
    // Empties the log as it returns it, so each comparison covers only the events since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class AdsTest : public SdkFixture {
protected:
    void TearDown() override {
        // The presenter is set on the class, not on one object, so it would outlast the test, and
        // the one installed below refers to that test's local variables.
        sdk::DesktopAdMediation::SetCardPresenter(nullptr);
        SdkFixture::TearDown();
    }
    EventLog log;
};

TEST_F(AdsTest, DesktopCardAlwaysAnswers) {
    sdk::DesktopAdMediation ads;
    log.Attach(ads);
    // Loading before Initialize still gets an answer: a load failure on the next frame.
    ads.LoadInterstitial("unit");
    Frames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"load failed unit: the ad service is not started"}));

    ads.Initialize();
    Frames(1);
    ads.LoadInterstitial("unit");
    Frames(1);
    EXPECT_TRUE(ads.IsInterstitialReady("unit"));
    // Without an interface to draw the card, showing fails and the ad stays loaded.
    ads.ShowInterstitial("unit");
    Frames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"initialized", "loaded unit",
                                                    "display failed unit: no interstitial card can be shown here"}));
    // The failed show did not use up the ad, which is why the next show needs no new load.
    EXPECT_TRUE(ads.IsInterstitialReady("unit"));

    std::function<void()> close;
    float closeDelay = 0;
    sdk::DesktopAdMediation::SetCardPresenter([&](const sdk::AdInfo&, float delay, std::function<void()> closed) {
        closeDelay = delay;
        // The callback is kept instead of run, so the card stays open until the test calls it,
        // like a player pressing close.
        close = std::move(closed);
    });
    ads.ShowInterstitial("unit");
    Frames(3);
    // The revenue is zero, and std::to_string prints six decimals, hence 0.000000.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"displayed unit", "revenue unit Desktop 0.000000"}));
    EXPECT_FALSE(ads.IsInterstitialReady("unit"));
    EXPECT_GT(closeDelay, 0.0f);
    ASSERT_TRUE(close);
    close();
    close();  // a second press is not a second close
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"hidden unit"}));

    ads.ShowInterstitial("unit");  // shown once: nothing loaded now
    Frames(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"display failed unit: no interstitial is loaded"}));
}

TEST_F(AdsTest, FakeMediationAnswersAsScriptedAndRecords) {
    sdk::FakeAdMediation ads;
    log.Attach(ads);
    ads.SetHasUserConsent(true);
    ads.SetDoNotSell(false);
    ads.SetHasUserConsent(false);
    ads.SetTestDeviceAdvertisingIdentifiers({"device-1"});
    // Only the two SetHasUserConsent values are recorded here, in call order; the SetDoNotSell
    // call between them leaves no entry.
    EXPECT_EQ(ads.consentCalls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ads.HasUserConsent());
    EXPECT_EQ(ads.TestDeviceAdvertisingIdentifiers(), (std::vector<std::string>{"device-1"}));

    // The answer is due after 2.0 seconds: not there at 1.0, there once 2.1 have passed.
    ads.initializeAnswer = sdk::ScriptedAnswer::Success(2.0);
    ads.Initialize();
    Seconds(1.0);
    EXPECT_FALSE(ads.IsInitialized());
    Seconds(1.1);
    EXPECT_TRUE(ads.IsInitialized());

    ads.loadAnswer = sdk::ScriptedAnswer::Failure("no fill", 204);
    ads.LoadInterstitial("u");
    Frames(1);
    // The answer is changed only after a frame has delivered the failure, so the two loads get
    // different results.
    ads.loadAnswer = sdk::ScriptedAnswer::Success();
    ads.LoadInterstitial("u");
    Frames(1);
    ads.ShowInterstitial("u");
    Frames(1);
    ads.ClickInterstitial("u");
    EXPECT_TRUE(ads.IsShowing("u"));
    ads.CloseInterstitial("u");
    // The code 204 is absent because the log writes only the error's message.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"initialized", "load failed u: no fill", "loaded u", "displayed u",
                                                    "clicked u", "hidden u"}));
    // The failed load counts as a request too.
    EXPECT_EQ(ads.loadRequests.size(), 2u);

    ads.showAnswer = sdk::ScriptedAnswer::Failure("display error");
    ads.ShowInterstitial("u");
    Frames(1);
    // With Never, five seconds bring no event, so the one line expected below belongs to the
    // failed show before it.
    ads.showAnswer = sdk::ScriptedAnswer::Never();
    ads.ShowInterstitial("u");
    Seconds(5);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"display failed u: display error"}));
}

TEST_F(AdsTest, MobileAdsStartOnTheNextFrame) {
    sdk::DesktopMobileAds desktop;
    sdk::FakeMobileAds fake;
    fake.initializeAnswer = sdk::ScriptedAnswer::Failure("no network");
    int ready = 0, notReady = 0;
    // The conditional picks which counter to increment, so one callback serves both services and
    // tallies successes and failures apart.
    auto count = [&](const sdk::AdsInitializationStatus& s) { ++(s.ready ? ready : notReady); };
    desktop.Initialize(count);
    fake.Initialize(count);
    EXPECT_FALSE(desktop.IsInitialized());
    Frames(1);
    EXPECT_TRUE(desktop.IsInitialized());
    // A failed start still calls back, but leaves the service uninitialized.
    EXPECT_FALSE(fake.IsInitialized());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(fake.initializeCalls, 1);
}

}  // namespace
