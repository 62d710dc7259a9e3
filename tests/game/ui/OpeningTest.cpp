/*
 * Plays the opening of the game from consent dialog to first run, then reloads the scene to check
 * that the stored answers are honoured. The test presses the real buttons, steps frames until the
 * next stage shows, and reads the log to see what was started and how often. Both starts share one
 * engine and one data folder, so the second depends on what the first has saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/progression/SaveManager.h"
#include "game/ui/PauseMenuManager.h"
#include "sdk/desktopui/DesktopConsentDialog.h"
#include "sdk/desktopui/DesktopPresenters.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/support/LogCapture.h"

using namespace game;
using State = PauseMenuManager::PauseMenuState;

namespace {

// Installs the desktop presenters for the lifetime of this object. It is declared before the scene
// in the test, so they stay installed until the scene has been destroyed.
struct PresentersInPlace {
    PresentersInPlace() { sdk::DesktopPresenters::Install(); }
    ~PresentersInPlace() { sdk::DesktopPresenters::Uninstall(); }
};

// Counts the log lines that contain the text; a line counts once even if the text occurs in it
// twice. Exact counts show that a step ran once, which a plain search could not.
int Lines(const testsupport::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines) n += l.text.find(text) != std::string::npos;
    return n;
}

// A new player on the real scene with the desktop consent dialog: the dialog over the splash,
// the splash once it is answered, the terms popup holding the game paused, Accept, the menu, a
// run. The next start asks for nothing and goes straight to the menu.
TEST(OpeningTest, FirstStartFromConsentToARunAndASecondStartWithoutQuestions) {
    PresentersInPlace presenters;
    testsupport::LogCapture log;
    RunTestScene s(true, RunTestStart::FirstStart);
    // The dialog may need a few frames to appear. The loop stops as soon as it shows, and the
    // limit keeps a missing dialog from hanging the test.
    for (int i = 0; i < 5 && !s.Shown(sdk::DesktopConsentDialog::kObjectName); ++i) s.Frame();
    ASSERT_TRUE(s.Shown(sdk::DesktopConsentDialog::kObjectName)) << "the consent request comes first";
    EXPECT_TRUE(s.Shown("SplashFirstBg"));
    EXPECT_FALSE(s.Shown("StartButton"));
    // Gives the splash a full second in which it could wrongly move on, so the two checks below
    // mean more than a look at the same frame.
    s.Run(1.0);
    EXPECT_TRUE(s.Shown("SplashFirstBg")) << "the splash waits while the consent form is open";
    EXPECT_EQ(Lines(log, "[AdMediationInitializer] Ad mediation SDK initialization requested."), 0);

    s.ButtonNamed(sdk::DesktopConsentDialog::kAcceptButtonName)->onClick.Invoke();
    s.Frame();
    s.Frame();
    EXPECT_FALSE(s.Shown(sdk::DesktopConsentDialog::kObjectName));
    EXPECT_EQ(Lines(log, "[AdMediationInitializer] Ad mediation SDK initialization requested."), 1)
        << "ad mediation starts once consent is settled";
    EXPECT_EQ(Lines(log, "[SplashSequence] [Consent] Starting Splash Sequence Routine"), 1);

    // The splash takes its own time, so the test waits for its result, at most 300 frames, and not
    // for a fixed duration.
    for (int i = 0; i < 300 && !s.Shown("TermsPopup"); ++i) s.Frame();
    ASSERT_TRUE(s.Shown("TermsPopup")) << "the splash hands over to the terms popup";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the game waits behind the popup";
    EXPECT_FALSE(s.Shown("StartButton"));
    EXPECT_FALSE(s.Shown("SplashSecondBg"));
    EXPECT_FALSE(s.Shown("IntroOverlay")) << "the intro overlay finished behind the splash";
    EXPECT_EQ(PauseMenuManager::Instance->currentState, State::MainMenu);

    s.Run(0.3);
    s.ButtonNamed("AcceptButton")->onClick.Invoke();
    // Checked without a frame in between: accepting has to release the game and show the menu
    // within the click itself, while the popup gets another half second to disappear.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(s.Shown("StartButton"));
    s.Run(0.5);
    EXPECT_FALSE(s.Shown("TermsPopup"));
    // Reads the file itself, because the second start below depends on what is on disk and not on
    // values still in memory.
    std::ifstream saved(std::filesystem::path(s.dataDir) / "savedata.json");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("\"GDPRConsent\": true"), std::string::npos) << "the acceptance is stored";

    s.PressStart();
    s.Run(3.0);
    EXPECT_EQ(s.EventCount("game_started"), 1);

    // The next start of the game.
    log.lines.clear();
    // The frame after the request carries out the reload. The log was cleared just before, so the
    // counts below belong to the second start alone.
    s.engine.RequestSceneReload();
    s.Frame();
    EXPECT_FALSE(s.Shown(sdk::DesktopConsentDialog::kObjectName));
    s.PlayThroughOpening();
    EXPECT_TRUE(s.OpeningDone());
    // No new consent request may be made, while the terms step still runs and reports once that it
    // has nothing to ask.
    EXPECT_EQ(Lines(log, "Requesting consent information update"), 0);
    EXPECT_EQ(Lines(log, "[GDPRUIManager] GDPR already accepted, skipping popup."), 1);
    EXPECT_FALSE(s.Shown("TermsPopup"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
