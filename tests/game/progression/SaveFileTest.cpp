#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/TextProperties.h"
#include "game/progression/SaveManager.h"
#include "game/ui/TimeManager.h"
#include "tests/game/progression/ProgressionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace game;
using progressiontest::ReadFile;
using progressiontest::WriteFile;

namespace {

std::filesystem::path SaveFile(const RunTestScene& s) { return std::filesystem::path(s.dataDir) / "savedata.json"; }

TEST(SaveFileTest, FirstStartHasTheDefaultsAndWritesNothingUntilASave) {
    testsupport::LogCapture log;
    RunTestScene s(/*tutorialSeen=*/false);
    EXPECT_TRUE(log.Contains("[SaveManager] No save file found. Starting fresh."));
    const SaveData& d = SaveManager::Instance->currentSaveData;
    EXPECT_TRUE(d.highscores.empty());
    EXPECT_EQ(d.settings.language, "en");
    EXPECT_FLOAT_EQ(d.settings.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(d.settings.soundVolume, 1.0f);
    EXPECT_TRUE(d.settings.useHighQuality);
    EXPECT_TRUE(d.settings.vibrationEnabled);
    EXPECT_FALSE(d.settings.useGyro || d.settings.GDPRConsent || d.settings.hasGivenRating);
    EXPECT_FALSE(d.firstAnimalHatched || d.userRatedGame);
    EXPECT_EQ(d.totalAnimalsHatched, 0);
    EXPECT_EQ(d.highestScoreEver, 0.0f);
}

TEST(SaveFileTest, RoundTripKeepsEveryMemberInDeclarationOrder) {
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    SaveData& d = save.currentSaveData;
    d.highscores = {{250.5f, "2024-01-02 03:04:05"}, {10.0f, "2024-01-01 00:00:00"}};
    d.animalData = {{"chick", "Chick", true}, {"duck", "Duck", false}};
    d.settings.useGyro = true;
    d.settings.useHighQuality = false;
    d.settings.language = "ja";
    d.settings.vibrationEnabled = false;
    d.settings.GDPRConsent = true;
    d.settings.musicVolume = 0.25f;
    d.settings.soundVolume = 0.75f;
    d.settings.hasGivenRating = true;
    d.firstAnimalHatched = true;
    d.totalAnimalsHatched = 7;
    d.userRatedGame = true;
    d.highestScoreEver = 250.5f;
    save.SaveGame();

    const std::string text = ReadFile(SaveFile(s));
    const auto j = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"highscores", "animalData", "settings", "firstAnimalHatched",
                                              "totalAnimalsHatched", "userRatedGame", "highestScoreEver"}));
    std::vector<std::string> settingKeys;
    for (auto it = j["settings"].begin(); it != j["settings"].end(); ++it) settingKeys.push_back(it.key());
    EXPECT_EQ(settingKeys, (std::vector<std::string>{"useGyro", "useHighQuality", "language", "vibrationEnabled",
                                                     "GDPRConsent", "musicVolume", "soundVolume", "hasGivenRating",
                                                     "hasSeenSwipeTutorial"}));
    EXPECT_NE(text.find("\n  "), std::string::npos) << "indented";

    save.currentSaveData = SaveData{};
    save.LoadGame();
    const SaveData& r = save.currentSaveData;
    ASSERT_EQ(r.highscores.size(), 2u);
    EXPECT_FLOAT_EQ(r.highscores[0].score, 250.5f);
    EXPECT_EQ(r.highscores[0].timestamp, "2024-01-02 03:04:05");
    ASSERT_EQ(r.animalData.size(), 2u);
    EXPECT_EQ(r.animalData[0].animalID, "chick");
    EXPECT_TRUE(r.animalData[0].hatched);
    EXPECT_FALSE(r.animalData[1].hatched);
    EXPECT_TRUE(r.settings.useGyro);
    EXPECT_FALSE(r.settings.useHighQuality);
    EXPECT_EQ(r.settings.language, "ja");
    EXPECT_FALSE(r.settings.vibrationEnabled);
    EXPECT_TRUE(r.settings.GDPRConsent);
    EXPECT_FLOAT_EQ(r.settings.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(r.settings.soundVolume, 0.75f);
    EXPECT_TRUE(r.settings.hasGivenRating);
    EXPECT_TRUE(r.settings.hasSeenSwipeTutorial);
    EXPECT_TRUE(r.firstAnimalHatched);
    EXPECT_EQ(r.totalAnimalsHatched, 7);
    EXPECT_TRUE(r.userRatedGame);
    EXPECT_FLOAT_EQ(r.highestScoreEver, 250.5f);
}

// A file the game cannot read must neither stop it nor be lost at the next save.
TEST(SaveFileTest, UnreadableFilesGiveAUsableRecordAndAreKeptAside) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"highscores\": [ {\"score\": 12"},
        {"empty file", ""},
        {"an array", "[1, 2, 3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunTestScene s;
        SaveManager& save = *SaveManager::Instance;
        WriteFile(SaveFile(s), c.text);
        testsupport::LogCapture log;
        save.currentSaveData.highestScoreEver = 99.0f;
        EXPECT_NO_THROW(save.LoadGame());
        EXPECT_TRUE(log.Contains("Save file could not be loaded"));
        EXPECT_EQ(save.currentSaveData.highestScoreEver, 0.0f) << "a fresh record";
        EXPECT_EQ(save.currentSaveData.settings.language, "en");
        EXPECT_EQ(ReadFile(SaveManager::UnreadableCopyPath()), c.text) << "the player's file survives";
        save.AddHighscore(5.0f);
        EXPECT_NO_THROW(nlohmann::json::parse(ReadFile(SaveFile(s)))) << "the next save writes a good file";
        EXPECT_EQ(ReadFile(SaveManager::UnreadableCopyPath()), c.text);
    }
}

TEST(SaveFileTest, WrongOrMissingMembersKeepTheirDefaults) {
    RunTestScene s;
    WriteFile(SaveFile(s), R"({
        "highscores": [{"score": 40, "timestamp": "2024-05-05 10:00:00"}, 17, {"score": "high"}],
        "animalData": "none",
        "settings": {"language": 3, "musicVolume": 0.5, "vibrationEnabled": "yes"},
        "totalAnimalsHatched": 2.5,
        "highestScoreEver": 40,
        "somethingNew": true
    })");
    SaveManager& save = *SaveManager::Instance;
    save.LoadGame();
    const SaveData& d = save.currentSaveData;
    ASSERT_EQ(d.highscores.size(), 2u) << "the number is dropped, the entry with a bad score keeps 0";
    EXPECT_FLOAT_EQ(d.highscores[0].score, 40.0f);
    EXPECT_EQ(d.highscores[1].score, 0.0f);
    EXPECT_TRUE(d.animalData.empty());
    EXPECT_EQ(d.settings.language, "en");
    EXPECT_FLOAT_EQ(d.settings.musicVolume, 0.5f);
    EXPECT_TRUE(d.settings.vibrationEnabled);
    EXPECT_TRUE(d.settings.useHighQuality) << "missing member";
    EXPECT_EQ(d.totalAnimalsHatched, 0);
    EXPECT_FLOAT_EQ(d.highestScoreEver, 40.0f);
    EXPECT_FALSE(engine::Files::Exists(SaveManager::UnreadableCopyPath())) << "a readable file is not set aside";
}

// A save cut short (the process dies before the new file is in place) leaves the last good file.
TEST(SaveFileTest, AnInterruptedSaveLeavesThePreviousFile) {
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    save.currentSaveData.highestScoreEver = 120.0f;
    save.SaveGame();
    const std::string before = ReadFile(SaveFile(s));
    engine::Files::beforeRename = [](const std::string&) { return false; };
    save.currentSaveData.highestScoreEver = 500.0f;
    EXPECT_THROW(save.SaveGame(), std::exception) << "the failure reaches the caller";
    engine::Files::beforeRename = nullptr;
    EXPECT_EQ(ReadFile(SaveFile(s)), before);
    EXPECT_FLOAT_EQ(save.currentSaveData.highestScoreEver, 500.0f) << "the record in memory is unchanged";
}

TEST(SaveFileTest, HighScoresStaySortedAndOnlyAStrictlyBetterScoreIsANewBest) {
    engine::FakePlatformBridge bridge;
    bridge.utcNow = 1700000000;  // 2023-11-14 22:13:20 UTC
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    RunTestScene s(/*tutorialSeen=*/false);
    SaveManager& save = *SaveManager::Instance;
    const struct {
        float score;
        bool newBest;
    } runs[] = {{0.0f, false}, {50.0f, true}, {20.0f, false}, {50.0f, false}, {80.0f, true}, {10.0f, false}};
    int events = 0;
    float best = 0.0f;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.score);
        EXPECT_EQ(save.AddHighscore(r.score), r.newBest);
        if (r.newBest) best = r.score, ++events;
        EXPECT_EQ(s.EventCount("new_highscore"), events);
        EXPECT_FLOAT_EQ(save.currentSaveData.highestScoreEver, best);
    }
    const auto& list = save.currentSaveData.highscores;
    ASSERT_EQ(list.size(), 6u) << "one entry per run, never trimmed";
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1].score, list[i].score);
    EXPECT_EQ(list.front().timestamp, "2023-11-14 22:13:20");
    const auto* e = s.LastEvent("new_highscore");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->parameters.size(), 1u);
    EXPECT_EQ(e->parameters[0].name, "score");
    EXPECT_EQ(std::get<double>(e->parameters[0].value), 80.0);
    EXPECT_EQ(s.Find("HighscoreText")->GetComponent<engine::TextProperties>()->text(), "80");
    // Every run reached the file.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(SaveFile(s)))["highscores"].size(), 6u);

    EXPECT_TRUE(save.IsHighscore(80.0f));
    EXPECT_FALSE(save.IsHighscore(79.0f));
    save.currentSaveData.highestScoreEver = 0.0f;
    EXPECT_FALSE(save.IsHighscore(0.0f)) << "0 never counts";
}

TEST(SaveFileTest, RatingPromptKeysAreOneAndOutliveTheRecord) {
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    engine::PlayerPrefs::SetInt("rating_prompt_seen_5", 2);
    EXPECT_FALSE(save.HasSeenRatingPrompt(5)) << "only the value 1 counts";
    EXPECT_FALSE(save.HasSeenRatingPrompt(3));
    save.MarkRatingPromptAsSeen(3);
    engine::PlayerPrefs::Reload();  // read back from storage
    EXPECT_TRUE(save.HasSeenRatingPrompt(3));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("rating_prompt_seen_3"), 1);
}

TEST(SaveFileTest, ResetStartsProgressOverKeepsSettingsAndReloadsTheScene) {
    RunTestScene s;
    SaveManager* save = SaveManager::Instance.get();
    const auto saveId = save->GetInstanceID();
    SaveData& d = save->currentSaveData;
    d.settings.language = "de";
    d.settings.musicVolume = 0.3f;
    d.settings.useGyro = true;
    d.settings.GDPRConsent = true;
    d.settings.hasGivenRating = true;
    d.highestScoreEver = 400.0f;
    d.totalAnimalsHatched = 3;
    d.firstAnimalHatched = true;
    d.animalData = {{"chick", "Chick", true}};
    d.highscores = {{400.0f, "2024-01-01 00:00:00"}};
    save->SaveGame();
    save->MarkRatingPromptAsSeen(3);
    TimeManager::Instance->PauseGame();

    testsupport::LogCapture log;
    save->ResetSaveData();
    EXPECT_TRUE(log.Contains("[SaveManager] Save data has been reset."));
    EXPECT_TRUE(log.Contains("Pushing hatch data to cloud: ")) << "the cloud record is told too";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    s.Frame();  // the reload happens at the end of the frame

    ASSERT_TRUE(SaveManager::Instance);
    // By id: the new manager may well sit at the old one's address.
    EXPECT_NE(SaveManager::Instance->GetInstanceID(), saveId) << "a new scene";
    const SaveData& r = SaveManager::Instance->currentSaveData;
    EXPECT_EQ(r.settings.language, "de");
    EXPECT_FLOAT_EQ(r.settings.musicVolume, 0.3f);
    EXPECT_TRUE(r.settings.useGyro && r.settings.GDPRConsent && r.settings.hasGivenRating &&
                r.settings.hasSeenSwipeTutorial);
    EXPECT_EQ(r.highestScoreEver, 0.0f);
    EXPECT_TRUE(r.highscores.empty());
    EXPECT_EQ(r.totalAnimalsHatched, 0);
    EXPECT_FALSE(r.firstAnimalHatched);
    for (const auto& a : r.animalData) EXPECT_FALSE(a.hatched) << a.animalID;
    EXPECT_TRUE(SaveManager::Instance->HasSeenRatingPrompt(3));
}

TEST(SaveFileTest, ASecondSaveManagerRemovesItsOwnObject) {
    RunTestScene s;
    SaveManager* first = SaveManager::Instance.get();
    engine::GameObject* other = s.engine.scene().CreateGameObject("AnotherSaveManager");
    other->AddComponent<SaveManager>();
    s.Frame();
    EXPECT_EQ(SaveManager::Instance.get(), first);
    EXPECT_EQ(s.Find("AnotherSaveManager"), nullptr);
}

}  // namespace
