/*
 * Tests the dialog that wipes the player's save, from its typed confirmation word to the rebuilt
 * scene. Most tests start from a helper that plants a known save and walks through the settings to
 * the open dialog; they then compare the file on disk as well as the objects in memory. A
 * confirmed reset writes the file within the click, and the scene is rebuilt afterwards, so
 * objects must be looked up again. The last test takes the same path with taps and keyboard input.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/storage/Files.h"
#include "engine/ui/InputField.h"
#include "game/localization/LocalizedText.h"
#include "game/progression/AnimalManager.h"
#include "game/ui/ResetDataUIManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/ui/MenuScene.h"
#include "tests/game/ui/UiTestScene.h"

using namespace game;

namespace {

struct Dialog {
    Dialog() {
        s.Run(2.2);
        SaveManager& save = *SaveManager::Instance;
        // The score has to disappear in a reset and the setting has to survive it. Both are saved
        // before the dialog opens, because the tests read them back from the file.
        save.currentSaveData.highestScoreEver = 420;
        save.currentSaveData.settings.vibrationEnabled = false;
        save.SaveGame();
        s.Click("SettingsButton_MainMenu");
        s.Frames(20);
        s.Click("Tab_More");
        s.Click("ResetDataButton");
        s.Frames(30);  // the dialog's popup animation
    }
    // Looked up on each call, because a reset rebuilds the scene and a kept reference would belong
    // to the old one.
    ResetDataUIManager& Reset() { return *ResetDataUIManager::Instance; }
    engine::InputField& Field() { return *Reset().deleteConfirmInput; }
    std::string WarningKey() { return Reset().warningText->GetComponent<LocalizedText>()->localizationKey; }
    // Reads the file anew each time, so it shows what was really written, not what is held in
    // memory. The file must exist, and text that is not JSON throws.
    nlohmann::json Saved() { return nlohmann::json::parse(*engine::Files::ReadAllText(s.dataDir + "/savedata.json")); }

    // Initialised before the constructor's body runs, although it is declared last, so the body
    // can already use the scene.
    MenuScene s{{.termsAccepted = true}};
};

TEST(ResetDialogTest, OnlyTheExactWordResets) {
    Dialog d;
    ASSERT_TRUE(d.s.Shown("ResetConfirmationPanel"));
    EXPECT_EQ(d.Field().text(), "...");
    EXPECT_EQ(d.WarningKey(), "ResetWarning");
    // Covers the untouched dots, other letter cases, an added character, spaces between the
    // letters and an empty field. All are refused and must leave the dialog open.
    for (const char* wrong : {"...", "reset", "Reset", "RESET!", "R E S E T", ""}) {
        d.Field().SetText(wrong);
        d.s.Click("ConfirmResetButton");
        EXPECT_EQ(d.WarningKey(), "ResetInputError") << wrong;
        EXPECT_EQ(d.Field().text(), wrong) << "the entry stays";
        EXPECT_TRUE(d.s.Shown("ResetConfirmationPanel"));
        d.s.Frame();
    }
    EXPECT_EQ(d.Saved()["highestScoreEver"].get<int>(), 420) << "nothing was reset";

    // Opening again restores the warning and the dots; cancelling restores the warning only.
    d.s.Click("ResetDataButton");
    EXPECT_EQ(d.WarningKey(), "ResetWarning");
    EXPECT_EQ(d.Field().text(), "...");
    d.Field().SetText("nope");
    d.s.Click("ConfirmResetButton");
    d.s.Click("CancelResetButton");
    EXPECT_EQ(d.WarningKey(), "ResetWarning");
    EXPECT_EQ(d.Field().text(), "nope");
    d.s.Frames(30);  // the dialog's closing animation
    EXPECT_FALSE(d.s.Shown("ResetConfirmationPanel"));
}

TEST(ResetDialogTest, TheWordWithSpacesClearsTheSaveKeepsSettingsAndReloads) {
    Dialog d;
    // The number identifies the object without keeping a pointer to it, so it can still be
    // compared after the scene is rebuilt.
    const auto before = d.Reset().GetInstanceID();
    ASSERT_TRUE(d.s.Paused()) << "the settings popup paused the game";
    // Spaces and a tab around the word are accepted, unlike the spaces inside it in the test
    // above.
    d.Field().SetText("  RESET \t");
    d.s.Click("ConfirmResetButton");
    EXPECT_FALSE(d.s.Paused()) << "the reset resumes";
    // Read before any frame passes: the reset has already saved, and the new scene comes with the
    // next frame.
    const nlohmann::json saved = d.Saved();
    EXPECT_EQ(saved["highestScoreEver"].get<int>(), 0);
    EXPECT_FALSE(saved["settings"]["vibrationEnabled"].get<bool>()) << "settings are kept";
    EXPECT_TRUE(saved["settings"]["GDPRConsent"].get<bool>());
    d.s.Frame();
    ASSERT_TRUE(ResetDataUIManager::Instance);
    EXPECT_NE(ResetDataUIManager::Instance->GetInstanceID(), before) << "the scene was built again";
    EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 0);
    EXPECT_FALSE(d.s.Shown("SettingsPopup"));
}

// Closing the settings, by its button or the back key, closes the dialog inside them: the next
// visit shows the settings, not a dialog left open.
TEST(ResetDialogTest, ClosingTheSettingsClosesTheDialog) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        // A new dialog for each way of closing, so the second round does not inherit the first
        // one's state.
        Dialog d;
        ASSERT_TRUE(d.s.Shown("ResetConfirmationPanel"));
        if (backKey) d.s.PressBack();
        else d.s.Click("SettingsCloseButton");
        // Reads the panel's own switch straight after the closing. Once the settings are hidden, a
        // dialog left open inside them would be out of sight too, and the mistake would appear at
        // the next opening.
        EXPECT_FALSE(d.s.Find("ResetConfirmationPanel")->activeSelf());
        d.s.Frames(20);
        EXPECT_FALSE(d.s.Shown("SettingsPopup"));
        d.s.Click("SettingsButton_MainMenu");
        d.s.Frames(20);
        EXPECT_TRUE(d.s.Shown("SettingsPopup"));
        EXPECT_FALSE(d.s.Shown("ResetConfirmationPanel")) << "the next opening shows the settings";
    }
}

// The whole game as a player meets it: settings, the More tab, the reset, a tap on the field,
// the word typed on the keyboard (with a slip put right by Backspace), Enter, Confirm. Text
// input is on only while the field has focus; the next opening shows a fresh save with an empty
// collection.
TEST(ResetDialogRunTest, TypingTheWordOnTheKeyboardStartsAfresh) {
    RunTestScene s;
    // Gives the save one hatched animal and a best score of 420, so there is something for the
    // reset to remove.
    uitest::RestartWithHatched(s, {AnimalManager::Instance->animals[0].animalID}, 420.0f);
    ASSERT_TRUE(AnimalManager::Instance->animals[0].hatched);

    ASSERT_TRUE(s.TapObject("SettingsButton_MainMenu"));
    s.Run(0.5);
    ASSERT_TRUE(s.TapObject("Tab_More"));
    ASSERT_TRUE(s.TapObject("ResetDataButton"));
    s.Run(0.5);  // the dialog's popup animation
    ASSERT_TRUE(s.Shown("ResetConfirmationPanel"));
    // Belongs to the present scene, so it is used just up to the confirmation, which has the scene
    // rebuilt.
    engine::InputField& field = *ResetDataUIManager::Instance->deleteConfirmInput;
    EXPECT_FALSE(engine::Input::textInputWanted());
    ASSERT_TRUE(s.TapObject("ResetInputField"));
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(engine::Input::textInputWanted()) << "text input is on while the field has focus";

    engine::Input::TextInput("RES");
    s.Frame();
    // Together the two pieces make RESETS. Backspace removes the last letter and leaves RESET, and
    // Enter then ends the edit without confirming anything.
    engine::Input::TextInput("ETS");
    s.Frame();
    for (engine::Key key : {engine::Key::Backspace, engine::Key::Enter}) {
        // The press and the release get a frame each, so the field meets the key as a separate
        // stroke.
        engine::Input::KeyEvent(key, true);
        s.Frame();
        engine::Input::KeyEvent(key, false);
        s.Frame();
        if (key == engine::Key::Backspace) {
            EXPECT_EQ(field.text(), "RESET") << "the typing replaced the dots";
        }
    }
    EXPECT_FALSE(field.isFocused()) << "Enter ends the edit";
    EXPECT_FALSE(engine::Input::textInputWanted());

    ASSERT_TRUE(s.TapObject("ConfirmResetButton"));
    s.PlayThroughOpening();
    ASSERT_TRUE(s.OpeningDone());
    EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 0.0f);
    // Goes through the whole collection, not just the animal hatched above, since a fresh save has
    // none.
    for (const AnimalData& animal : AnimalManager::Instance->animals) EXPECT_FALSE(animal.hatched) << animal.animalID;
    EXPECT_FALSE(s.Shown("ResetConfirmationPanel"));
}

}  // namespace
