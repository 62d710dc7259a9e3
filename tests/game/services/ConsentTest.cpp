/*
 * Drives the ad consent flow from request to answer and checks what reaches ad mediation, the
 * mobile ads service and the splash. A test scripts the answers first, loads a scene through Build
 * or Load, starts a flow, and then moves time on with Run or Frame so that the answers and the 4 s
 * time-out can arrive. The fakes and their counters outlast a Build, so tests that loop over rows
 * reset what they count before the next scene loads. Many checks count exact log texts, so
 * rewording a log message in the consent classes breaks them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/services/AdConsentManager.h"
#include "game/services/AdMediationInitializer.h"
#include "engine/storage/DataFolder.h"
#include "game/ui/SplashSequence.h"
#include "sdk/consent/DesktopConsentInformation.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

// The fixture holds the scene's consent manager; the scripted services, the log and the clock come
// from ServicesTest.
class ConsentTest : public ServicesTest {
protected:
    ConsentTest() : ServicesTest("consent") {}

    // Set the fakes before calling this: mediation may start during the load itself, from the
    // consent status known at that moment. A second call in the same test stands for a new launch.
    void Build(bool withInitializer = true) {
        Load([=, this](engine::Scene& s) {
            consent = s.CreateGameObject("AdConsentManager")->AddComponent<AdConsentManager>();
            if (withInitializer)
                initializer = s.CreateGameObject("AdMediationInitializer")->AddComponent<AdMediationInitializer>();
        });
    }
    int TimeoutLines() const { return LineCount("Consent information update timed out after 4s \u2014 fallback triggered."); }
    // How often the flow told the splash it may go on (these scenes hold no splash).
    int SplashTold() const { return LineCount("SplashSequence not found; nothing waits for the consent flow."); }

    // Set again by each scene load, so a pointer copied before a Build must not be used after it.
    AdConsentManager* consent = nullptr;
    AdMediationInitializer* initializer = nullptr;
};

// Where the mediation start and its flags come from, by the consent status the service knew at
// start and the player's answer; the request runs unless consent was already obtained (the splash
// skips it then). The consent flag follows the answer only: a declining player has an obtained
// status and may still be shown (less personal) ads.
TEST_F(ConsentTest, StatusAtStartAndTheAnswerDecideTheMediationStartAndItsFlags) {
    // One row is one launch: what the service knows at the start, what the player does, and the
    // state expected once the flow has ended.
    struct Case {
        const char* name;
        sdk::ConsentStatus atStart;
        bool agreedBefore;  // the answer kept from an earlier launch
        // Whether the test calls RequestConsent, which stands in for the splash here.
        bool requested;
        std::optional<bool> answer;  // what the player answers in this launch's form
        bool canRequestAdsAfterForm;
        // True when mediation has to start during Build, before any request is made.
        bool startsAtOnce;
        bool consentFlag;  // as the mediation service ends; do-not-sell is its opposite
        bool mobileAdsStarted;
    };
    // The mobile ads service starts only in rows that make a request and end with ads allowed.
    // "Agreed before" makes no request, so it stays at 0 although ads are allowed; "required, no
    // ads yet" makes one, but canRequestAdsAfterForm is false, so it stays at 0 too.
    const Case cases[] = {
        {"first launch, player agrees", sdk::ConsentStatus::Unknown, false, true, true, true, false, true, true},
        {"first launch, player declines", sdk::ConsentStatus::Unknown, false, true, false, true, false, false, true},
        {"agreed before", sdk::ConsentStatus::Obtained, true, false, std::nullopt, true, true, true, false},
        {"declined before", sdk::ConsentStatus::Obtained, false, false, std::nullopt, true, true, false, false},
        {"not required, ads allowed", sdk::ConsentStatus::NotRequired, false, true, std::nullopt, true, true, false, true},
        {"required, no ads yet", sdk::ConsentStatus::Required, false, true, std::nullopt, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.consent.status = c.atStart;
        // Ads are allowed at the start for an obtained status alone; the other rows can gain it
        // only through canRequestAdsAfterForm.
        fakes.consent.canRequestAds = c.atStart == sdk::ConsentStatus::Obtained;
        fakes.consent.personalisedAdsAccepted = c.agreedBefore;
        // A first launch ends obtained, whichever answer the player gives.
        fakes.consent.statusAfterForm =
            c.atStart == sdk::ConsentStatus::Unknown ? std::optional(sdk::ConsentStatus::Obtained) : std::nullopt;
        fakes.consent.canRequestAdsAfterForm = c.canRequestAdsAfterForm;
        fakes.consent.personalisedAfterForm = c.answer;
        // Reset before Build, not after it, because a start during the load has to be counted as
        // well.
        fakes.mediation.initializeCalls = 0;
        fakes.mobileAds.initializeCalls = 0;
        fakes.consent.updateRequests = 0;
        Build();
        // Read between Build and the request, so it tells a start at launch from one caused by the
        // player's answer.
        EXPECT_EQ(fakes.mediation.initializeCalls, c.startsAtOnce ? 1 : 0);
        if (c.startsAtOnce) {
            EXPECT_EQ(fakes.mediation.HasUserConsent(), c.agreedBefore);
        }
        if (c.requested) consent->RequestConsent();
        Run(0.5);
        // For "not required, ads allowed" mediation has started in Build and the request then runs
        // the whole flow, and the total must still be 1.
        EXPECT_EQ(fakes.mediation.initializeCalls, 1) << "one start per process";
        EXPECT_EQ(fakes.mediation.HasUserConsent(), c.consentFlag);
        EXPECT_EQ(fakes.mediation.IsDoNotSell(), !c.consentFlag);
        EXPECT_EQ(fakes.mobileAds.initializeCalls, c.mobileAdsStarted ? 1 : 0);
        EXPECT_EQ(fakes.consent.updateRequests > 0, c.requested);
    }
}

// The desktop consent form and privacy options as a player answers them: each answer reaches ad
// mediation as its consent and do-not-sell flags, and the last one holds after a restart.
TEST_F(ConsentTest, AgreeDeclineAndPrivacyOptionsFlipTheFlagsAdMediationReceives) {
    // Declared before the slot that refers to it, so it is destroyed after the slot.
    sdk::DesktopConsentInformation desktop;
    sdk::ScopedService<sdk::ConsentInformation> desktopSlot(desktop);
    using Choice = sdk::DesktopConsentInformation::Choice;
    // The presenter captures this by reference and answers with the value it holds when a form
    // opens, so it must be set before the flow starts.
    Choice next = Choice::Dismiss;
    sdk::DesktopConsentInformation::SetFormPresenter([&](auto, std::function<void(Choice)> done) { done(next); });
    // One form shown to the player, with the flag mediation should hold afterwards.
    struct Step {
        const char* name;
        Choice choice;
        bool privacyOptions;  // false: the first launch's consent form
        bool consentFlag;
    };
    // The steps of a play build on each other. Closing the privacy options without a choice
    // expects true because the step before it agreed; the dismissal passes the kept answer on
    // again.
    const std::vector<std::vector<Step>> plays = {
        {{"agree", Choice::Accept, false, true},
         {"privacy options: decline", Choice::Decline, true, false},
         {"privacy options: agree again", Choice::Accept, true, true},
         {"privacy options: closed", Choice::Dismiss, true, true}},
        {{"decline", Choice::Decline, false, false},
         {"privacy options: agree", Choice::Accept, true, true},
         {"privacy options: decline again", Choice::Decline, true, false}},
    };
    for (const auto& play : plays) {
        // Removes the answer kept on disk so that the second play does not begin with the first
        // one's. The Build after the steps leaves the file in place, which makes it a restart.
        std::filesystem::remove(engine::DataFolder::Combine(sdk::DesktopConsentInformation::kFileName));
        Build();
        for (const Step& step : play) {
            SCOPED_TRACE(step.name);
            next = step.choice;
            // Emptied for each step, so that back() can only be a call this step caused.
            fakes.mediation.consentCalls.clear();
            fakes.mediation.doNotSellCalls.clear();
            if (step.privacyOptions) consent->ShowPrivacyOptionsForm();
            else consent->RequestConsent();
            Run(0.2);
            // This has to be an ASSERT, since back() on an empty vector is undefined.
            ASSERT_FALSE(fakes.mediation.consentCalls.empty()) << "the flags are passed on";
            EXPECT_EQ(fakes.mediation.consentCalls.back(), step.consentFlag);
            EXPECT_EQ(fakes.mediation.doNotSellCalls.back(), !step.consentFlag);
            EXPECT_EQ(fakes.mediation.HasUserConsent(), step.consentFlag);
            EXPECT_EQ(fakes.mediation.IsDoNotSell(), !step.consentFlag);
        }
        // The next launch starts mediation at once with the kept answer.
        fakes.mediation.consentCalls.clear();
        Build();
        // Exactly one call may come from the launch itself, as no form is asked for after this
        // Build.
        ASSERT_EQ(fakes.mediation.consentCalls.size(), 1u);
        EXPECT_EQ(fakes.mediation.consentCalls[0], play.back().consentFlag);
        EXPECT_EQ(fakes.mediation.IsDoNotSell(), !play.back().consentFlag);
    }
    // The presenter is static and refers to the local variable next, so it must not outlive this
    // test.
    sdk::DesktopConsentInformation::SetFormPresenter(nullptr);
}

// The answer comes at 1.0 s, between the looks at 0.9 s and 1.1 s. The last look at 5.1 s lies
// beyond the 4 s limit, so a time-out still running would have logged its line and told the splash
// again.
TEST_F(ConsentTest, AnswerWithinTheTimeoutCancelsIt) {
    fakes.consent.updateAnswer = sdk::ScriptedAnswer::Success(1.0);
    Build();
    consent->RequestConsent();
    Run(0.9);
    EXPECT_EQ(SplashTold(), 0);
    Run(0.2);
    EXPECT_EQ(SplashTold(), 1);
    Run(4.0);
    EXPECT_EQ(SplashTold(), 1);
    EXPECT_EQ(LineCount("Consent update timeout cancelled."), 1);
    EXPECT_EQ(TimeoutLines(), 0);
    const std::vector<std::string> expected{
        "Requesting consent information update...",
        "OnConsentInfoUpdated callback received.",
        "Consent update timeout cancelled.",
        "Consent info updated successfully. Loading form if required...",
        "Consent form action completed (shown or not required).",
    };
    const auto lines = Lines("AdConsentManager");
    ASSERT_GE(lines.size(), expected.size());
    // Compares the first five lines in order: the time-out is cancelled before the form is loaded.
    // The size check above keeps begin() + 5 inside the vector.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
}

// The time-out at 4 s releases the splash but does not drop the request. The looks at 3.9 s, 4.1 s
// and 5.3 s fall before the fallback, after it, and after the answer at 5 s.
TEST_F(ConsentTest, LateAnswerRunsItsStepsAfterTheFallback) {
    fakes.consent.updateAnswer = sdk::ScriptedAnswer::Success(5.0);
    fakes.consent.statusAfterForm = sdk::ConsentStatus::Obtained;
    fakes.consent.canRequestAdsAfterForm = true;
    fakes.consent.personalisedAfterForm = true;
    Build();
    consent->RequestConsent();
    Run(3.9);
    EXPECT_EQ(SplashTold(), 0);
    Run(0.2);
    EXPECT_EQ(SplashTold(), 1) << "the fallback lets the splash go on at 4 s";
    EXPECT_EQ(TimeoutLines(), 1);
    EXPECT_EQ(fakes.consent.formRequests, 0);
    Run(1.2);
    EXPECT_EQ(fakes.consent.formRequests, 1) << "the late answer still shows the form";
    EXPECT_TRUE(fakes.mediation.HasUserConsent());
    EXPECT_EQ(fakes.mobileAds.initializeCalls, 1);
    // By the time the answer comes the time-out has already fired, so there is nothing left to
    // cancel.
    EXPECT_EQ(LineCount("Consent update timeout cancelled."), 0);
    EXPECT_EQ(TimeoutLines(), 1);
    EXPECT_EQ(SplashTold(), 1) << "not told a second time";
}

TEST_F(ConsentTest, ErrorsLetTheSplashGoOnAndPassNothing) {
    struct Case {
        const char* name;
        bool updateFails;
        const char* line;
    };
    const Case cases[] = {
        {"update fails", true, "Consent update error: offline"},
        {"form fails", false, "Consent form load/show error: offline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one of the two answers fails in each row; for the form to fail, the update
        // before it has to succeed.
        fakes.consent.updateAnswer = c.updateFails ? sdk::ScriptedAnswer::Failure("offline") : sdk::ScriptedAnswer::Success();
        fakes.consent.formAnswer = c.updateFails ? sdk::ScriptedAnswer::Success() : sdk::ScriptedAnswer::Failure("offline");
        // Ads are allowed on purpose, so the error alone must be what keeps the flags and the
        // mobile ads start back.
        fakes.consent.canRequestAds = true;
        fakes.mediation.consentCalls.clear();
        fakes.mobileAds.initializeCalls = 0;
        fakes.mediation.initializeCalls = 0;
        log.lines.clear();
        Build();
        consent->RequestConsent();
        Run(0.2);
        EXPECT_EQ(SplashTold(), 1);
        EXPECT_EQ(LineCount(c.line), 1);
        EXPECT_TRUE(fakes.mediation.consentCalls.empty());
        EXPECT_EQ(fakes.mobileAds.initializeCalls, 0);
        EXPECT_EQ(fakes.mediation.initializeCalls, 0) << "a first launch leaves mediation unstarted";
        // Brings the row to 4.2 s, past the limit: a flow that ended in an error must not time out
        // as well.
        Run(4.0);
        EXPECT_EQ(TimeoutLines(), 0);
    }
}

// The splash asks for consent itself and hears back exactly once per request, however the flow ends.
TEST_F(ConsentTest, SplashIsToldOncePerRequest) {
    struct Case {
        const char* name;
        sdk::ScriptedAnswer update;
        // The earlier of the answer and the 4 s limit: an answer due at 5.0 s gives 4.0, an error
        // at 0.5 s gives 0.5.
        double toldAt;  // seconds after the start
    };
    const Case cases[] = {
        {"answer after a second", sdk::ScriptedAnswer::Success(1.0), 1.0},
        {"answer after the time-out", sdk::ScriptedAnswer::Success(5.0), 4.0},
        {"no answer at all", sdk::ScriptedAnswer::Never(), 4.0},
        {"update error", sdk::ScriptedAnswer::Failure("offline", 1, 0.5), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.consent.updateAnswer = c.update;
        log.lines.clear();
        SplashSequence* splash = nullptr;
        // Loads its own scene because Build adds no splash. The test makes no request itself; the
        // splash does so as it starts.
        Load([&](engine::Scene& s) {
            consent = s.CreateGameObject("AdConsentManager")->AddComponent<AdConsentManager>();
            splash = s.CreateGameObject("SplashSequence")->AddComponent<SplashSequence>();
        });
        EXPECT_EQ(fakes.consent.updateRequests > 0, true) << "the splash's start asks for consent";
        // Looks 0.1 s before and 0.1 s after the expected moment, for example at 3.9 s and 4.1 s
        // for a time-out.
        Run(c.toldAt - 0.1);
        EXPECT_FALSE(splash->Started());
        Run(0.2);
        EXPECT_TRUE(splash->Started());
        // Long enough to pass both the 4 s limit and the late answer at 5 s in every row, so a
        // second notice would be counted.
        Run(6.0);
        EXPECT_EQ(LineCount("[Consent] OnConsentInfoUpdated() called"), 1);
        // Otherwise the check right after the next row's load would pass on this row's request.
        fakes.consent.updateRequests = 0;
    }
}

// The second request comes at 3 s and starts a fresh 4 s. At 6 s the first time-out, due at 4 s,
// must not have fired; at 7.1 s the second, due at 7 s, must have. Both requests reach the
// service, even though the first was never answered.
TEST_F(ConsentTest, SecondRequestRearmsTheTimeout) {
    fakes.consent.updateAnswer = sdk::ScriptedAnswer::Never();
    Build();
    consent->RequestConsent();
    Run(3.0);
    consent->RequestConsent();
    Run(3.0);
    EXPECT_EQ(TimeoutLines(), 0) << "the first time-out was stopped";
    EXPECT_EQ(SplashTold(), 0);
    Run(1.1);
    EXPECT_EQ(TimeoutLines(), 1);
    EXPECT_EQ(SplashTold(), 1);
    EXPECT_EQ(fakes.consent.updateRequests, 2);
}

// The flags go to mediation directly and do not depend on the initializer. Without it mediation is
// not started, and the gap is logged once instead of stopping the flow.
TEST_F(ConsentTest, WithoutAnInitializerTheFlagsAreStillSet) {
    fakes.consent.canRequestAds = true;
    fakes.consent.personalisedAdsAccepted = true;
    Build(false);
    consent->RequestConsent();
    Run(0.2);
    EXPECT_TRUE(fakes.mediation.HasUserConsent());
    EXPECT_FALSE(fakes.mediation.IsDoNotSell());
    EXPECT_EQ(fakes.mediation.initializeCalls, 0);
    EXPECT_EQ(LineCount("AdMediationInitializer instance not found"), 1);
}

// The first call gets the fake's preset answer and logs a normal close; the second is scripted to
// fail. One line of each kind shows that an error is not also logged as a close.
TEST_F(ConsentTest, PrivacyOptionsForm) {
    Build();
    consent->ShowPrivacyOptionsForm();
    Frame();
    fakes.consent.privacyFormAnswer = sdk::ScriptedAnswer::Failure("no form");
    consent->ShowPrivacyOptionsForm();
    Frame();
    EXPECT_EQ(fakes.consent.privacyFormRequests, 2);
    EXPECT_EQ(LineCount("Privacy options form closed."), 1);
    EXPECT_EQ(LineCount("Error showing privacy options form: no form"), 1);
}

}  // namespace
