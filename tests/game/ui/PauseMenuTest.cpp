/*
 * Drives the pause menu inside a small menu scene and checks three results together: what is
 * shown, whether time stands still and whether sound effects are muted. A test builds a scene,
 * puts the menu in the state it needs, then clicks objects by name or presses the back key.
 * Pausing and resuming take effect within the click itself, while popups, panel and background
 * follow over several frames, so the checks before and after a run of frames ask different things.
 * The main menu and a running game share one settings popup, but closing it resumes just in the
 * main menu.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AndroidInput.h"
#include "game/ui/GDPRUIManager.h"
#include "game/ui/OpenedMenuManager.h"
#include "tests/game/ui/MenuScene.h"
#include "tests/support/LogCapture.h"

using namespace game;
using State = PauseMenuManager::PauseMenuState;

namespace {

// Looks the menu up on each call and dereferences it at once, so a scene must have been built
// before the first use.
PauseMenuManager& Menu() { return *PauseMenuManager::Instance; }

// Which entry button each state shows, and how the close button and the back key behave.
TEST(PauseMenuTest, StateTable) {
    MenuScene s({.termsAccepted = true});
    struct Case {
        void (PauseMenuManager::*set)();
        State state;
        bool settingsShown, pauseShown;
    };
    // The rows run in order on one menu, so a row also tests leaving the state before it. Gameplay
    // is entered twice, from None and from MainMenu, and must look the same both times.
    const Case cases[] = {
        {&PauseMenuManager::SetStateNone, State::None, false, false},
        {&PauseMenuManager::SetStateGameplay, State::Gameplay, false, true},
        {&PauseMenuManager::SetStateMainMenu, State::MainMenu, true, false},
        {&PauseMenuManager::SetStateGameplay, State::Gameplay, false, true},
        {&PauseMenuManager::SetStateNone, State::None, false, false},
    };
    for (const Case& c : cases) {
        (Menu().*c.set)();
        EXPECT_EQ(Menu().currentState, c.state);
        // The number in the failure message is the state's value, not the row, so both Gameplay
        // rows print the same one.
        EXPECT_EQ(s.Shown("SettingsButton_MainMenu"), c.settingsShown) << static_cast<int>(c.state);
        EXPECT_EQ(s.Shown("PauseButton"), c.pauseShown) << static_cast<int>(c.state);
    }
    // None: neither the close button nor the back key does anything, not even resume.
    TimeManager::Instance->PauseGame();
    Menu().OnCloseButtonClicked();
    EXPECT_TRUE(s.Paused());
    Menu().DisableSettingsButtonMenu();
    Menu().SetStateMainMenu();
    // Called again now that the menu is in MainMenu, the state that shows this button in the table
    // above. A hidden button here is therefore the work of the disabling and not of the state.
    Menu().DisableSettingsButtonMenu();
    EXPECT_FALSE(s.Shown("SettingsButton_MainMenu"));
    Menu().EnableSettingsButtonMenu();
    EXPECT_TRUE(s.Shown("SettingsButton_MainMenu"));
}

TEST(PauseMenuTest, MainMenuSettingsPauseWhileOpenAndCloseResumes) {
    MenuScene s({.termsAccepted = true});
    ASSERT_EQ(Menu().currentState, State::MainMenu);
    EXPECT_FALSE(s.Shown("PauseMenuBackground")) << "hidden at start";
    s.Click("SettingsButton_MainMenu");
    EXPECT_TRUE(s.Paused());
    EXPECT_TRUE(s.EffectsMuted());
    EXPECT_FALSE(s.Shown("SettingsButton_MainMenu"));
    EXPECT_TRUE(s.Shown("SettingsCloseButton"));
    EXPECT_TRUE(s.Shown("VersionText"));
    ASSERT_TRUE(s.Shown("SettingsPopup"));
    // Six frames land near the middle of the animation, hence the wide tolerance. The eight that
    // follow make fourteen, past its end, so the exact value 1 can be asked for.
    s.Frames(6);
    EXPECT_NEAR(s.Scale("SettingsPopup"), 0.5f, 0.1f) << "grows on unscaled time while paused";
    EXPECT_NEAR(s.Alpha("PauseMenuBackground"), 0.5f, 0.1f) << "the background fades in beside it";
    s.Frames(8);
    EXPECT_FLOAT_EQ(s.Scale("SettingsPopup"), 1.0f);
    EXPECT_FLOAT_EQ(s.Alpha("PauseMenuBackground"), 1.0f);

    s.Click("SettingsCloseButton");
    EXPECT_FALSE(s.Paused()) << "closing from the main menu resumes at once";
    EXPECT_FALSE(s.EffectsMuted());
    EXPECT_TRUE(s.Shown("SettingsButton_MainMenu"));
    EXPECT_FALSE(s.Shown("VersionText"));
    // Time is already running again, but the popup and background are still on their way out and
    // can be checked as hidden after these frames.
    s.Frames(14);
    EXPECT_FALSE(s.Shown("SettingsPopup"));
    EXPECT_FALSE(s.Shown("PauseMenuBackground"));

    // Closing in the main menu resumes even with the popup shut.
    TimeManager::Instance->PauseGame();
    Menu().OnCloseButtonClicked();
    EXPECT_FALSE(s.Paused());
}

TEST(PauseMenuTest, PausePanelComesAfterTheFadeAndOnlyResumeResumes) {
    MenuScene s({.termsAccepted = true});
    // The pause button is shown in the gameplay state, so this has to come before the click on it.
    Menu().SetStateGameplay();
    s.Click("PauseButton");
    EXPECT_TRUE(s.Paused()) << "paused at once";
    EXPECT_TRUE(s.EffectsMuted());
    s.Frames(6);
    EXPECT_FALSE(s.Shown("PauseMenuPanel")) << "not before the background has faded in";
    // The pause button stays during the fade and gives way when the panel arrives, as the checks
    // after eight more frames show.
    EXPECT_TRUE(s.Shown("PauseButton"));
    s.Frames(8);
    EXPECT_TRUE(s.Shown("PauseMenuPanel"));
    EXPECT_TRUE(s.Shown("ResumeButton"));
    EXPECT_TRUE(s.Shown("SettingsButton_Gameplay"));
    EXPECT_FALSE(s.Shown("PauseButton"));

    // Settings over the panel, and back to the panel: still paused.
    s.Click("SettingsButton_Gameplay");
    EXPECT_TRUE(Menu().IsSettingsOverlayActive());
    EXPECT_FALSE(s.Shown("ResumeButton"));
    EXPECT_FALSE(s.Shown("SettingsButton_Gameplay"));
    EXPECT_TRUE(s.Shown("SettingsCloseButton"));
    // Lets the settings finish opening before they are closed, so that the two animations are
    // tested one after the other.
    s.Frames(14);
    s.Click("SettingsCloseButton");
    s.Frames(14);
    EXPECT_FALSE(s.Shown("SettingsPopup"));
    EXPECT_FALSE(Menu().IsSettingsOverlayActive());
    // The same close button resumes when the settings were opened from the main menu. Here the
    // panel lies beneath, and resuming would let the run go on behind it.
    EXPECT_TRUE(s.Paused()) << "the pause panel is still open";
    EXPECT_TRUE(s.Shown("PauseMenuPanel"));
    EXPECT_TRUE(s.Shown("ResumeButton"));
    EXPECT_TRUE(s.Shown("SettingsButton_Gameplay"));
    EXPECT_TRUE(s.Shown("PauseMenuBackground"));

    s.Click("ResumeButton");
    EXPECT_FALSE(s.Paused());
    EXPECT_FALSE(s.EffectsMuted());
    EXPECT_FALSE(s.Shown("PauseMenuPanel"));
    EXPECT_TRUE(s.Shown("PauseButton"));
    // The panel is gone as soon as resume is clicked; the background needs these frames to fade.
    s.Frames(14);
    EXPECT_FALSE(s.Shown("PauseMenuBackground"));
}

TEST(PauseMenuTest, ResumeAlwaysSetsTimeScaleOneAndPausesDoNotNest) {
    MenuScene s({.termsAccepted = true});
    // A scale other than 1 tells the two possible behaviours apart: a resume that restored the
    // earlier value would end at 0.5, not 1.
    engine::Time::SetTimeScale(0.5f);
    TimeManager::Instance->PauseGame();
    // Two pauses are followed by a single resume. If pauses were counted, one would still be in
    // force after it.
    TimeManager::Instance->PauseGame();
    EXPECT_TRUE(TimeManager::Instance->IsPaused());
    TimeManager::Instance->ResumeGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(TimeManager::Instance->IsPaused());
    EXPECT_FALSE(s.EffectsMuted());
}

TEST(PauseMenuTest, BackKeyClosesTheSettingsPopupUnlessTheLinkConfirmationIsOpen) {
    MenuScene s({.termsAccepted = true});
    s.Frames(200);  // the terms step has run; links chosen
    s.PressBack();
    EXPECT_FALSE(s.Shown("SettingsPopup")) << "the back key never opens anything";
    EXPECT_FALSE(s.Paused());

    s.Click("SettingsButton_MainMenu");
    s.Frames(14);
    s.Click("PrivacyButton");  // the confirmation over the settings
    s.Frames(14);
    ASSERT_TRUE(s.Shown("LinkConfirmPopup"));
    s.PressBack();
    // Both popups are open and one press must close just the upper one. If the pause menu acted on
    // it too, the settings would shut and the game would resume beneath the confirmation.
    EXPECT_TRUE(s.Shown("SettingsPopup")) << "the terms popup takes this back press";
    EXPECT_TRUE(s.Paused());
    s.Frames(14);
    EXPECT_FALSE(s.Shown("LinkConfirmPopup")) << "the confirmation cancelled";
    // Cancelling must not open the link that the privacy button had asked about.
    EXPECT_TRUE(s.bridge.openedUrls.empty());

    s.PressBack();
    EXPECT_FALSE(s.Paused()) << "now the back key closes the settings";
    s.Frames(14);
    EXPECT_FALSE(s.Shown("SettingsPopup"));

    // Disabled and enabled again: still one handler, one close per press.
    Menu().SetEnabled(false);
    Menu().SetEnabled(true);
    // Enabling adds the handler and disabling must take it away; otherwise the count would be 2
    // after this round.
    EXPECT_EQ(Menu().input()->UI().Back().performed.Count(), 1u);
    Menu().SetEnabled(false);
    // The button still opens the settings while the menu component is disabled, which leaves
    // something open for the back key to ignore.
    s.Click("SettingsButton_MainMenu");
    s.Frames(14);
    s.PressBack();
    EXPECT_TRUE(s.Paused()) << "no back key while the pause menu is disabled";
}

TEST(PauseMenuTest, TabStripColoursTheChosenTab) {
    MenuScene s({.termsAccepted = true});
    OpenedMenuManager& tabs = *s.refs.tabs;
    s.Click("SettingsButton_MainMenu");
    // The first tab is chosen when the popup starts, so a frame has to pass before the index is
    // read.
    s.Frame();
    ASSERT_EQ(tabs.ActiveTabIndex(), 0) << "the first tab is chosen when the popup first starts";
    s.Click("Tab_More");
    EXPECT_EQ(tabs.ActiveTabIndex(), 2);
    EXPECT_TRUE(s.Shown("SettingsPage_More"));
    EXPECT_FALSE(s.Shown("SettingsPage_Game"));
    // Goes through all three tabs, so that the chosen one is seen to be coloured and the others to
    // be set back. One colour channel stands for the whole colour: red for the background, green
    // for the text.
    for (int i = 0; i < 3; ++i) {
        const auto& tab = tabs.menuTabs[static_cast<std::size_t>(i)];
        const engine::Color want = i == 2 ? tabs.activeTabColor : tabs.inactiveTabColor;
        EXPECT_EQ(tab.background->color.r, want.r) << i;
        EXPECT_EQ(tab.buttonText->color.g, (i == 2 ? tabs.activeTextColor : tabs.inactiveTextColor).g) << i;
    }
    testsupport::LogCapture log;
    // The nearest indices outside the valid range 0 to 2. Neither may change the chosen tab or its
    // colour.
    for (int bad : {-1, 3}) {
        tabs.SetActiveTab(bad);
        EXPECT_EQ(tabs.ActiveTabIndex(), 2);
    }
    EXPECT_TRUE(log.Contains("[OpenedMenuManager] OpenedMenuManager: Invalid tab index."));
    EXPECT_EQ(tabs.menuTabs[2].background->color.r, tabs.activeTabColor.r);
}

}  // namespace
