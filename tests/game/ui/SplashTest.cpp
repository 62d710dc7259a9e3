/*
 * Checks the opening's timing: the splash, which may have to wait for a consent report, and the
 * intro overlay, which shrinks away and then sets the menu's state. Each test builds a MenuScene
 * with a chosen consent situation, advances its time and reads visibility, alpha and scale in
 * between. Checkpoints around a change lie a little before or after it, so that the length of a
 * frame does not decide the result.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CircularCameraMovement.h"
#include "game/ui/GDPRUIManager.h"
#include "game/ui/SplashScale.h"
#include "game/ui/SplashSequence.h"
#include "tests/game/ui/MenuScene.h"
#include "tests/support/LogCapture.h"

using namespace game;
using State = PauseMenuManager::PauseMenuState;

namespace {

// With consent obtained before, the splash plays from the start callback: logo fade 0.5 s on real
// time, 0.2 s, 1.3 s and 0.1 s of game time, then the terms step.
TEST(SplashTest, TimelineWithConsentObtainedBefore) {
    testsupport::LogCapture log;
    MenuScene s({.termsAccepted = true});
    SplashSequence& splash = *SplashSequence::Instance;
    EXPECT_TRUE(splash.Started()) << "no consent request: it starts at once";
    EXPECT_FALSE(splash.ConsentGiven());
    EXPECT_EQ(s.consent.updateRequests, 0);
    EXPECT_TRUE(s.Shown("SplashInputBlocker"));
    EXPECT_TRUE(s.Shown("SplashFirstBg"));
    EXPECT_FALSE(s.Shown("SplashSecondBg"));
    EXPECT_FALSE(s.Shown("StartButton")) << "the start button waits for the terms step";
    // Half of the 0.5 s fade, so the alpha is about 0.5; the tolerance of 0.05 stands for 0.025 s.
    s.Run(0.25);
    EXPECT_NEAR(s.Alpha("SplashLogo"), 0.5f, 0.05f);
    s.Run(0.3);  // 0.55 s
    EXPECT_FLOAT_EQ(s.Alpha("SplashLogo"), 1.0f);
    EXPECT_FALSE(s.Shown("SplashFirstBg"));
    EXPECT_TRUE(s.Shown("SplashSecondBg"));
    // The second background goes at 0.5 + 0.2 + 1.3 = 2.0 s and the terms step follows at 2.1 s.
    // The checks at 1.95, 2.05 and 2.15 s enclose both changes.
    s.Run(1.4);  // 1.95 s
    EXPECT_TRUE(s.Shown("SplashSecondBg"));
    s.Run(0.1);  // 2.05 s
    EXPECT_FALSE(s.Shown("SplashSecondBg"));
    EXPECT_FALSE(s.Shown("SplashLogo"));
    EXPECT_FALSE(s.Shown("SplashInputBlocker"));
    EXPECT_FALSE(s.Shown("StartButton"));
    s.Run(0.1);  // 2.15 s
    EXPECT_TRUE(s.Shown("StartButton")) << "accepted before: the terms step shows the start button";
    EXPECT_TRUE(log.Contains("[GDPRUIManager] GDPR already accepted, skipping popup."));
    EXPECT_FALSE(s.Paused());
}

TEST(SplashTest, WaitsForTheConsentReportAndStartsOnce) {
    testsupport::LogCapture log;
    MenuScene s({.termsAccepted = true, .consent = sdk::ConsentStatus::Required, .consentFlow = true});
    SplashSequence& splash = *SplashSequence::Instance;
    EXPECT_FALSE(splash.Started());
    EXPECT_EQ(s.consent.updateRequests, 1) << "the splash asked for consent";
    // Longer than the whole splash of 2.1 s, so a sequence that had not waited would be over by
    // now.
    s.Run(3.0);
    EXPECT_TRUE(s.Shown("SplashFirstBg")) << "held on the first background";
    EXPECT_FLOAT_EQ(s.Alpha("SplashLogo"), 0.0f);
    splash.OnConsentInfoUpdated();
    // The report comes twice on purpose: both calls are logged, but only the first may start the
    // sequence.
    splash.OnConsentInfoUpdated();
    EXPECT_TRUE(splash.ConsentGiven());
    int called = 0, started = 0;
    for (const auto& l : log.lines) {
        called += l.text == "[SplashSequence] [Consent] OnConsentInfoUpdated() called";
        started += l.text == "[SplashSequence] [Consent] Starting Splash Sequence Routine";
    }
    EXPECT_EQ(called, 2);
    EXPECT_EQ(started, 1);
    s.Run(2.2);
    EXPECT_TRUE(s.Shown("StartButton"));
}

// Without the consent flow in the scene nobody would ever report: the splash plays at once rather
// than holding the game behind its blocker.
TEST(SplashTest, NoConsentManagerPlaysAtOnce) {
    testsupport::LogCapture log;
    MenuScene s({.termsAccepted = true, .consent = sdk::ConsentStatus::Required});
    EXPECT_TRUE(SplashSequence::Instance->Started());
    EXPECT_TRUE(log.Contains("AdConsentManager not found"));
    s.Run(2.2);
    EXPECT_TRUE(s.Shown("StartButton"));
}

TEST(SplashTest, ZeroDelaysAreSkippedWithoutAFrame) {
    // With consent still required the sequence waits for the report, which leaves room to change
    // its delays before it starts.
    MenuScene s({.termsAccepted = true, .consent = sdk::ConsentStatus::Required, .consentFlow = true});
    SplashSequence& splash = *SplashSequence::Instance;
    splash.logoFadeDuration = 0.0f;
    splash.animatorsDelay = 0.0f;
    splash.OnConsentInfoUpdated();
    EXPECT_FALSE(s.Shown("SplashFirstBg")) << "no fade, no wait: the swap comes in the same call";
    EXPECT_FLOAT_EQ(s.Alpha("SplashLogo"), 1.0f);
    // Only the 1.3 s wait is left before the second background goes.
    s.Run(1.35);
    EXPECT_FALSE(s.Shown("SplashSecondBg"));
}

// The overlay: 0.3 s wait, 0.5 s fade, 0.2 s wait, the first element shrinks over 1 s and the
// second follows from 0.17 of its size; at about 2.0 s the menu state becomes MainMenu.
TEST(IntroOverlayTest, Timeline) {
    MenuScene s({.termsAccepted = true});
    // Cleared first, so that MainMenu at the end can only have been set after this point.
    PauseMenuManager::Instance->SetStateNone();
    auto* second = s.Find("IntroEgg")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(second, nullptr) << "the second element gets a group";
    auto* intro = s.Find("IntroOverlay")->GetComponent<SplashScale>();
    s.Run(0.28);
    EXPECT_FLOAT_EQ(second->alpha, 0.0f);
    s.Run(0.27);  // 0.55 s
    EXPECT_NEAR(second->alpha, 0.5f, 0.06f);
    s.Run(0.4);  // 0.95 s
    EXPECT_FLOAT_EQ(second->alpha, 1.0f);
    EXPECT_FLOAT_EQ(s.Scale("IntroCurtain"), 1.0f);
    // The shrink begins at 0.3 + 0.5 + 0.2 = 1.0 s, so half of its 1 s has passed.
    s.Run(0.55);  // 1.5 s: half-way through the shrink
    EXPECT_NEAR(s.Scale("IntroCurtain"), 0.5f, 0.05f);
    EXPECT_FALSE(intro->SecondStarted());
    EXPECT_FLOAT_EQ(s.Scale("IntroEgg"), 1.0f);
    // The first element reaches 0.17 of its size after 0.83 s of shrinking, at about 1.83 s, so
    // the second has just begun.
    s.Run(0.37);  // 1.87 s
    EXPECT_TRUE(intro->SecondStarted());
    EXPECT_LT(s.Scale("IntroEgg"), 1.0f);
    EXPECT_EQ(PauseMenuManager::Instance->currentState, State::None);
    s.Run(0.2);  // 2.07 s
    EXPECT_FALSE(s.Shown("IntroOverlay"));
    EXPECT_FLOAT_EQ(s.Scale("IntroEgg"), 0.0f);
    EXPECT_EQ(PauseMenuManager::Instance->currentState, State::MainMenu);
}

TEST(IntroOverlayTest, PausedTimeFreezesIt) {
    MenuScene s({.termsAccepted = true});
    TimeManager::Instance->PauseGame();
    s.Run(3.0);
    EXPECT_TRUE(s.Shown("IntroOverlay"));
    EXPECT_FLOAT_EQ(s.Find("IntroEgg")->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    TimeManager::Instance->ResumeGame();
    // The pause used up none of the timeline, so the full 2.0 s still lie ahead and 2.1 s covers
    // them.
    s.Run(2.1);
    EXPECT_FALSE(s.Shown("IntroOverlay"));
}

TEST(IntroOverlayTest, ALongFrameFinishesBothShrinksAndZeroDurationNeverSetsTheState) {
    {
        MenuScene s({.termsAccepted = true});
        PauseMenuManager::Instance->SetStateNone();
        s.Run(1.1);  // shrinking has begun
        // A frame's time is normally cut to a third of a second. The limit is raised so that the
        // 1.5 s step arrives whole, and put back afterwards because it is static.
        engine::Time::SetMaximumDeltaTime(2.0f);
        s.engine.Step(1.5);
        engine::Time::SetMaximumDeltaTime(1.0f / 3.0f);
        s.Frame();
        EXPECT_FALSE(s.Shown("IntroOverlay")) << "the second shrink got no time left and ended at once";
        EXPECT_EQ(PauseMenuManager::Instance->currentState, State::MainMenu);
    }
    {
        MenuScene s({.termsAccepted = true});
        PauseMenuManager::Instance->SetStateNone();
        s.Find("IntroOverlay")->GetComponent<SplashScale>()->totalDuration = 0.0f;
        // Well past the usual end at 2.0 s. The curtain's scale of 0 below shows that the overlay
        // did run, so the state was not merely waiting for its turn.
        s.Run(3.0);
        EXPECT_EQ(PauseMenuManager::Instance->currentState, State::None);
        EXPECT_FLOAT_EQ(s.Scale("IntroCurtain"), 0.0f);
    }
}

}  // namespace
