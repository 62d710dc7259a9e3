#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "engine/ui/InputField.h"
#include "game/localization/LocalizedText.h"
#include "game/ui/ResetDataUIManager.h"
#include "tests/game/ui/MenuScene.h"

using namespace game;

namespace {

struct Dialog {
    Dialog() {
        s.Run(2.2);
        SaveManager& save = *SaveManager::Instance;
        save.currentSaveData.highestScoreEver = 420;
        save.currentSaveData.settings.vibrationEnabled = false;
        save.SaveGame();
        s.Click("SettingsButton_MainMenu");
        s.Frames(20);
        s.Click("Tab_More");
        s.Click("ResetDataButton");
        s.Frames(30);  // the dialog's popup animation
    }
    ResetDataUIManager& Reset() { return *ResetDataUIManager::Instance; }
    engine::InputField& Field() { return *Reset().deleteConfirmInput; }
    std::string WarningKey() { return Reset().warningText->GetComponent<LocalizedText>()->localizationKey; }
    nlohmann::json Saved() { return nlohmann::json::parse(*engine::Files::ReadAllText(s.dataDir + "/savedata.json")); }

    MenuScene s{{.termsAccepted = true}};
};

TEST(ResetDialogTest, OnlyTheExactWordResets) {
    Dialog d;
    ASSERT_TRUE(d.s.Shown("ResetConfirmationPanel"));
    EXPECT_EQ(d.Field().text(), "...");
    EXPECT_EQ(d.WarningKey(), "ResetWarning");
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
    const auto before = d.Reset().GetInstanceID();
    ASSERT_TRUE(d.s.Paused()) << "the settings popup paused the game";
    d.Field().SetText("  RESET \t");
    d.s.Click("ConfirmResetButton");
    EXPECT_FALSE(d.s.Paused()) << "the reset resumes";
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

}  // namespace
