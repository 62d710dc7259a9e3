#include <gtest/gtest.h>

#include "game/services/AdConsentManager.h"
#include "game/services/AdMediationInitializer.h"
#include "game/ui/SplashSequence.h"
#include "tests/game/services/ServiceFakes.h"

using namespace game;

namespace {

class ConsentTest : public ServicesTest {
protected:
    ConsentTest() : ServicesTest("consent") {}

    void Build(bool withInitializer = true) {
        Load([=, this](engine::Scene& s) {
            consent = s.CreateGameObject("AdConsentManager")->AddComponent<AdConsentManager>();
            if (withInitializer)
                initializer = s.CreateGameObject("AdMediationInitializer")->AddComponent<AdMediationInitializer>();
        });
    }
    int TimeoutLines() const { return LineCount("Consent information update timed out after 4s \u2014 fallback triggered."); }

    AdConsentManager* consent = nullptr;
    AdMediationInitializer* initializer = nullptr;
};

// Where the mediation start and its flags come from, by the consent status the service knew at
// start; the request runs unless consent was already obtained (the splash skips it then).
TEST_F(ConsentTest, StatusAtStartDecidesTheMediationStartAndItsFlags) {
    struct Case {
        const char* name;
        sdk::ConsentStatus atStart;
        bool requested;
        bool canRequestAdsAfterForm;
        bool startsAtOnce;
        bool consentFlag, doNotSellFlag;  // as the mediation service ends
        bool mobileAdsStarted;
    };
    const Case cases[] = {
        {"first launch, player accepts", sdk::ConsentStatus::Unknown, true, true, false, true, false, true},
        {"first launch, player declines", sdk::ConsentStatus::Unknown, true, false, false, false, true, false},
        {"obtained before", sdk::ConsentStatus::Obtained, false, true, true, true, false, false},
        {"not required, ads allowed", sdk::ConsentStatus::NotRequired, true, true, true, true, false, true},
        {"required, no ads yet", sdk::ConsentStatus::Required, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.consent.status = c.atStart;
        fakes.consent.canRequestAds = c.atStart == sdk::ConsentStatus::Obtained;
        // A first launch ends with the status the player's choice gives.
        fakes.consent.statusAfterForm = c.atStart == sdk::ConsentStatus::Unknown
                                            ? std::optional(c.canRequestAdsAfterForm ? sdk::ConsentStatus::Obtained
                                                                                     : sdk::ConsentStatus::Required)
                                            : std::nullopt;
        fakes.consent.canRequestAdsAfterForm = c.canRequestAdsAfterForm;
        fakes.mediation.initializeCalls = 0;
        fakes.mobileAds.initializeCalls = 0;
        fakes.consent.updateRequests = 0;
        Build();
        EXPECT_EQ(fakes.mediation.initializeCalls, c.startsAtOnce ? 1 : 0);
        if (c.startsAtOnce) {
            EXPECT_EQ(fakes.mediation.HasUserConsent(), c.atStart == sdk::ConsentStatus::Obtained);
            EXPECT_EQ(fakes.mediation.TestDeviceAdvertisingIdentifiers(), std::vector<std::string>{"test-device-1"});
        }
        if (c.requested) consent->RequestConsent();
        Run(0.5);
        EXPECT_TRUE(initializer->IsInitialized());
        EXPECT_EQ(fakes.mediation.initializeCalls, 1) << "one start per process";
        EXPECT_EQ(fakes.mediation.HasUserConsent(), c.consentFlag);
        EXPECT_EQ(fakes.mediation.IsDoNotSell(), c.doNotSellFlag);
        EXPECT_EQ(fakes.mobileAds.initializeCalls, c.mobileAdsStarted ? 1 : 0);
        EXPECT_EQ(fakes.consent.updateRequests > 0, c.requested);
    }
}

TEST_F(ConsentTest, AnswerWithinTheTimeoutCancelsIt) {
    fakes.consent.updateAnswer = sdk::ScriptedAnswer::Success(1.0);
    Build();
    consent->RequestConsent();
    EXPECT_TRUE(consent->TimeoutRunning());
    EXPECT_FALSE(consent->ConsentProcessed());
    Run(1.1);
    EXPECT_TRUE(consent->ConsentProcessed());
    EXPECT_FALSE(consent->TimeoutRunning());
    Run(4.0);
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
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), expected);
}

TEST_F(ConsentTest, LateAnswerRunsItsStepsAfterTheFallback) {
    fakes.consent.updateAnswer = sdk::ScriptedAnswer::Success(5.0);
    fakes.consent.statusAfterForm = sdk::ConsentStatus::Obtained;
    fakes.consent.canRequestAdsAfterForm = true;
    Build();
    consent->RequestConsent();
    Run(3.9);
    EXPECT_FALSE(consent->ConsentProcessed());
    Run(0.2);
    EXPECT_TRUE(consent->ConsentProcessed()) << "the fallback lets the splash go on at 4 s";
    EXPECT_EQ(TimeoutLines(), 1);
    EXPECT_EQ(fakes.consent.formRequests, 0);
    Run(1.2);
    EXPECT_EQ(fakes.consent.formRequests, 1) << "the late answer still shows the form";
    EXPECT_TRUE(fakes.mediation.HasUserConsent());
    EXPECT_EQ(fakes.mobileAds.initializeCalls, 1);
    EXPECT_EQ(LineCount("Consent update timeout cancelled."), 0);
    EXPECT_EQ(TimeoutLines(), 1);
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
        fakes.consent.updateAnswer = c.updateFails ? sdk::ScriptedAnswer::Failure("offline") : sdk::ScriptedAnswer::Success();
        fakes.consent.formAnswer = c.updateFails ? sdk::ScriptedAnswer::Success() : sdk::ScriptedAnswer::Failure("offline");
        fakes.consent.canRequestAds = true;
        fakes.mediation.consentCalls.clear();
        fakes.mobileAds.initializeCalls = 0;
        fakes.mediation.initializeCalls = 0;
        log.lines.clear();
        Build();
        consent->RequestConsent();
        Run(0.2);
        EXPECT_TRUE(consent->ConsentProcessed());
        EXPECT_FALSE(consent->TimeoutRunning());
        EXPECT_EQ(LineCount(c.line), 1);
        EXPECT_TRUE(fakes.mediation.consentCalls.empty());
        EXPECT_EQ(fakes.mobileAds.initializeCalls, 0);
        EXPECT_EQ(fakes.mediation.initializeCalls, 0) << "a first launch leaves mediation unstarted";
        Run(4.0);
        EXPECT_EQ(TimeoutLines(), 0);
    }
}

// The splash asks for consent itself and hears back exactly once per request, however the flow ends.
TEST_F(ConsentTest, SplashIsToldOncePerRequest) {
    struct Case {
        const char* name;
        sdk::ScriptedAnswer update;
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
        Load([&](engine::Scene& s) {
            consent = s.CreateGameObject("AdConsentManager")->AddComponent<AdConsentManager>();
            splash = s.CreateGameObject("SplashSequence")->AddComponent<SplashSequence>();
        });
        EXPECT_EQ(fakes.consent.updateRequests > 0, true) << "the splash's start asks for consent";
        Run(c.toldAt - 0.1);
        EXPECT_FALSE(splash->Started());
        Run(0.2);
        EXPECT_TRUE(splash->Started());
        Run(6.0);
        EXPECT_EQ(LineCount("[Consent] OnConsentInfoUpdated() called"), 1);
        fakes.consent.updateRequests = 0;
    }
}

TEST_F(ConsentTest, SecondRequestRearmsTheTimeout) {
    fakes.consent.updateAnswer = sdk::ScriptedAnswer::Never();
    Build();
    consent->RequestConsent();
    Run(3.0);
    consent->RequestConsent();
    Run(3.0);
    EXPECT_EQ(TimeoutLines(), 0) << "the first time-out was stopped";
    EXPECT_FALSE(consent->ConsentProcessed());
    Run(1.1);
    EXPECT_EQ(TimeoutLines(), 1);
    EXPECT_TRUE(consent->ConsentProcessed());
    EXPECT_EQ(fakes.consent.updateRequests, 2);
}

TEST_F(ConsentTest, WithoutAnInitializerTheFlagsAreStillSet) {
    fakes.consent.canRequestAds = true;
    Build(false);
    consent->RequestConsent();
    Run(0.2);
    EXPECT_TRUE(fakes.mediation.HasUserConsent());
    EXPECT_FALSE(fakes.mediation.IsDoNotSell());
    EXPECT_EQ(fakes.mediation.initializeCalls, 0);
    EXPECT_EQ(LineCount("AdMediationInitializer instance not found"), 1);
}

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
