/*
 * Exercises the save record's way to disk and back: writing, reading, recovery from damaged files,
 * failed writes, high scores and the reset. The tests change currentSaveData in memory, call
 * SaveGame or LoadGame, and compare the record with the text in the scene's data folder. A damaged
 * file is kept aside under a new name before the backup, or failing that a fresh record, takes
 * over. PlayerPrefs hold state outside that record, such as the due cloud merge and the seen
 * rating prompts, so they are checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/TextProperties.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/CloudSaveManager.h"
#include "game/progression/SaveManager.h"
#include "game/run/GameSessionManager.h"
#include "game/base/TimeManager.h"
#include "tests/game/progression/ProgressionTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace game;
using progressiontest::ReadFile;
using progressiontest::WriteFile;

namespace {

// The live save file. Its kept-aside copies lie in the same folder with a name that begins the
// same way.
std::filesystem::path SaveFile(const RunTestScene& s) { return std::filesystem::path(s.dataDir) / "savedata.json"; }

// The log is captured before the scene is built, because the message about the missing file is
// written while the scene starts.
TEST(SaveFileTest, FirstStartHasTheDefaultsAndWritesNothingUntilASave) {
    testsupport::LogCapture log;
    RunTestScene s(/*tutorialSeen=*/false, RunTestStart::FirstStart);
    EXPECT_TRUE(log.Contains("[SaveManager] No save file found. Starting fresh."));
    const SaveData& d = SaveManager::Instance->currentSaveData;
    EXPECT_TRUE(d.highscores.empty());
    EXPECT_EQ(d.settings.language, "en");
    EXPECT_FLOAT_EQ(d.settings.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(d.settings.soundVolume, 1.0f);
    EXPECT_TRUE(d.settings.useHighQuality);
    EXPECT_TRUE(d.settings.vibrationEnabled);
    // Flags that start as false are joined with "or": one that is wrongly true fails the line.
    EXPECT_FALSE(d.settings.useGyro || d.settings.GDPRConsent || d.settings.hasGivenRating);
    EXPECT_FALSE(d.firstAnimalHatched || d.userRatedGame);
    EXPECT_EQ(d.totalAnimalsHatched, 0);
    EXPECT_EQ(d.highestScoreEver, 0.0f);
}

// The values assigned here differ from the defaults, so a member that is dropped in writing or in
// reading shows up as a default after the load.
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
    // ordered_json keeps the keys in the order of the file. The plain json type sorts them by name
    // and would hide a changed order.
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
    // A line break followed by two spaces occurs in the output only when it is indented.
    EXPECT_NE(text.find("\n  "), std::string::npos) << "indented";

    // The record is emptied first, so that the values checked below must come from the file.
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
    // Not assigned above: the record already holds true once this scene has started, and the file
    // carries it through.
    EXPECT_TRUE(r.settings.hasSeenSwipeTutorial);
    EXPECT_TRUE(r.firstAnimalHatched);
    EXPECT_EQ(r.totalAnimalsHatched, 7);
    EXPECT_TRUE(r.userRatedGame);
    EXPECT_FLOAT_EQ(r.highestScoreEver, 250.5f);
}

// The texts of the kept-aside copies of the save file, oldest first.
std::vector<std::string> KeptAside(const RunTestScene& s) {
    // A directory is listed in no particular order, so the names are sorted before the texts are
    // read. The callers compare whole lists and depend on this order.
    std::vector<std::filesystem::path> names;
    for (const auto& e : std::filesystem::directory_iterator(s.dataDir))
        if (e.path().filename().string().rfind("savedata.json.unreadable-", 0) == 0) names.push_back(e.path());
    std::sort(names.begin(), names.end());
    std::vector<std::string> texts;
    for (const auto& p : names) texts.push_back(ReadFile(p));
    return texts;
}

// Only the save file itself: every backup and kept-aside copy goes, as in a new data folder.
void RemoveSaveFiles(const RunTestScene& s) {
    // Matching by the beginning of the name catches the live file and its relatives while other
    // files in the data folder stay.
    for (const auto& e : std::filesystem::directory_iterator(s.dataDir))
        if (e.path().filename().string().rfind("savedata.json", 0) == 0) std::filesystem::remove(e.path());
}

// A missing key reads as 1, so a merge is due until 0 has been stored.
int MergeDue() { return engine::PlayerPrefs::GetInt(CloudSaveManager::CheckProgressKey, 1); }

// A file the game cannot read must neither stop it nor be lost: it is kept aside under a new name,
// the backup of the previous good save takes its place, and only without one a fresh record
// starts, with the cloud merge due again.
TEST(SaveFileTest, UnreadableFilesAreKeptAsideAndTheBackupIsLoaded) {
    // Four kinds of damage, each run with and without a backup. A null text stands for the deeply
    // nested one, which is built at run time.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"cut short", "{\"highscores\": [ {\"score\": 12"},
        {"empty file", ""},
        {"an array", "[1, 2, 3]"},
        {"nested too deep", nullptr},
    };
    // The brackets are balanced, so nothing is cut short here. A reader that called itself for
    // each of the 100000 levels could exhaust the stack, which no exception handler would catch.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    for (const bool withBackup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with a backup" : ", no backup"));
            const std::string bad = c.text ? c.text : deep;
            // Every case starts in a folder without save files, so the kept-aside list compared
            // below holds this case's copies alone.
            RemoveSaveFiles(s);
            save.LoadGame();
            save.currentSaveData.highestScoreEver = 640.0f;
            save.currentSaveData.animalData = {{"chick", "Chick", true}};
            // Two saves are needed for a backup: the first writes 640, the second moves that file
            // to the backup and writes 700. The damage then replaces the 700 file, so a recovery
            // must show 640.
            ASSERT_TRUE(save.SaveGame());
            save.currentSaveData.highestScoreEver = 700.0f;
            ASSERT_TRUE(save.SaveGame()) << "the 640 file becomes the backup";
            if (!withBackup) std::filesystem::remove(SaveManager::BackupPath());
            // Stored as already merged, so that a 1 after the load can come only from the load
            // itself.
            engine::PlayerPrefs::SetInt(CloudSaveManager::CheckProgressKey, 0);
            WriteFile(SaveFile(s), bad);

            testsupport::LogCapture log;
            EXPECT_NO_THROW(save.LoadGame());
            EXPECT_TRUE(log.Contains("[SaveManager] Save file could not be read whole ("));
            // The copy must match the damaged text exactly. For the empty file that means one
            // entry holding an empty text, not an empty list.
            EXPECT_EQ(KeptAside(s), std::vector<std::string>{bad});
            EXPECT_EQ(MergeDue(), 1) << "the cloud may hold what is lost";
            // A reference to the manager's record, not a copy: after the second load below it
            // shows that load's result.
            const SaveData& d = save.currentSaveData;
            if (withBackup) {
                EXPECT_TRUE(log.Contains("[SaveManager] Game loaded from the backup: "));
                // Loading twice must give 640 both times, so recovering once may not use up what
                // was recovered.
                save.LoadGame();  // a start before anything was saved again
                EXPECT_FLOAT_EQ(save.currentSaveData.highestScoreEver, 640.0f);
                EXPECT_FLOAT_EQ(d.highestScoreEver, 640.0f);
                ASSERT_EQ(d.animalData.size(), 1u);
                EXPECT_TRUE(d.animalData[0].hatched);
            } else {
                EXPECT_TRUE(log.Contains("[SaveManager] No readable save file or backup. Starting fresh."));
                EXPECT_EQ(d.highestScoreEver, 0.0f);
                EXPECT_EQ(d.settings.language, "en");
            }
            // The next save writes a good file and does not make the unreadable one the backup.
            const std::string backupBefore = ReadFile(SaveManager::BackupPath());
            // A save normally turns the previous file into the backup, so the backup's text is
            // compared before and after this one. Without a backup ReadFile gives an empty text
            // both times, which shows that none was made.
            ASSERT_TRUE(save.SaveGame());
            EXPECT_TRUE(DecodeSaveData(ReadFile(SaveFile(s))).Whole());
            EXPECT_EQ(ReadFile(SaveManager::BackupPath()), backupBefore);
            // A second unreadable file gets a name of its own; the first copy stays.
            WriteFile(SaveFile(s), "{");
            save.LoadGame();
            // The list compares count, content and order together: the first copy is neither
            // overwritten nor renamed out of its place.
            EXPECT_EQ(KeptAside(s), (std::vector<std::string>{bad, "{"}));
        }
    }
}

// Members that are there but unusable take their defaults, and the file is kept aside first;
// missing and unknown members are no fault.
TEST(SaveFileTest, InvalidMembersTakeTheirDefaultsAfterTheFileIsKeptAside) {
    // Each text is well-formed JSON with one unusable member and at least one usable one. The last
    // column is the path expected in the log, with dots for nesting and an index for list entries:
    // in the score list 17 at position 0 is at fault, while the entry after it is valid. A float
    // ends near 3.4e38, so 1e39 does not fit, and a 32-bit count ends at 2147483647.
    const struct {
        const char* name;
        const char* text;
        const char* invalid;
    } cases[] = {
        {"best beyond float range", R"({"highestScoreEver": 1e39, "totalAnimalsHatched": 4})", "highestScoreEver"},
        {"best written as null", R"({"highestScoreEver": null, "totalAnimalsHatched": 4})", "highestScoreEver"},
        {"count beyond 32 bits", R"({"highestScoreEver": 40, "totalAnimalsHatched": 99999999999})", "totalAnimalsHatched"},
        {"count 1e20", R"({"highestScoreEver": 40, "totalAnimalsHatched": 1e20})", "totalAnimalsHatched"},
        {"count with a fraction", R"({"highestScoreEver": 40, "totalAnimalsHatched": 2.5})", "totalAnimalsHatched"},
        {"volume above 1", R"({"highestScoreEver": 40, "settings": {"musicVolume": 3}})", "settings.musicVolume"},
        {"a string for a bool", R"({"highestScoreEver": 40, "settings": {"vibrationEnabled": "yes"}})",
         "settings.vibrationEnabled"},
        {"a number in the score list", R"({"highestScoreEver": 40, "highscores": [17, {"score": 40}]})", "highscores[0]"},
        {"animal list of the wrong type", R"({"highestScoreEver": 40, "animalData": "none"})", "animalData"},
    };
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSaveFiles(s);
        WriteFile(SaveFile(s), c.text);
        testsupport::LogCapture log;
        save.LoadGame();
        EXPECT_TRUE(log.Contains(std::string("invalid members: ") + c.invalid)) << c.invalid;
        // The original text is kept although most of the record could be read, because the next
        // save would otherwise replace the unusable value for good.
        EXPECT_EQ(KeptAside(s), std::vector<std::string>{c.text});
        const SaveData& d = save.currentSaveData;
        const SaveData defaults;
        // The valid neighbour tells a skipped member from a rejected file: the first two cases
        // carry a count of 4, the others a best of 40.
        if (std::string(c.invalid) == "highestScoreEver") {
            EXPECT_EQ(d.highestScoreEver, 0.0f);
            EXPECT_EQ(d.totalAnimalsHatched, 4) << "the valid members are read";
        } else {
            EXPECT_FLOAT_EQ(d.highestScoreEver, 40.0f);
        }
        // An unusable count becomes the default and is not rounded or clamped: 2.5 gives 0, not 2.
        if (std::string(c.invalid) == "totalAnimalsHatched") {
            EXPECT_EQ(d.totalAnimalsHatched, 0);
        }
        // Holds in every case, since these two members are either absent from the text or the
        // unusable ones.
        EXPECT_EQ(d.settings.musicVolume, defaults.settings.musicVolume);
        EXPECT_EQ(d.settings.vibrationEnabled, defaults.settings.vibrationEnabled);
        // What is written back is finite and reads whole.
        ASSERT_TRUE(save.SaveGame());
        EXPECT_TRUE(DecodeSaveData(ReadFile(SaveFile(s))).Whole());
    }
    // Missing and unknown members: read whole, nothing kept aside.
    RemoveSaveFiles(s);
    // One member the game does not know, and a settings object with just the language. Neither may
    // count as damage, or files from a game with a different set of members would be set aside.
    WriteFile(SaveFile(s), R"({"highestScoreEver": 40, "somethingNew": true, "settings": {"language": "ja"}})");
    SaveManager::Instance->LoadGame();
    EXPECT_TRUE(KeptAside(s).empty());
    EXPECT_EQ(SaveManager::Instance->currentSaveData.settings.language, "ja");
    EXPECT_TRUE(SaveManager::Instance->currentSaveData.settings.useHighQuality) << "missing member";
}

// A write that fails leaves the file and the record as they were and says so; the reset changes
// nothing then, and a run end still decides its hatch.
TEST(SaveFileTest, AFailedWriteIsReportedAndChangesNothing) {
    // Saves a good file first, so there is something a failed write could harm.
    RunTestScene s;
    SaveManager& save = *SaveManager::Instance;
    save.currentSaveData.highestScoreEver = 120.0f;
    ASSERT_TRUE(save.SaveGame());
    const std::string before = ReadFile(SaveFile(s));
    // The hook refuses the step that puts the new text in the file's place. It is static and
    // outlives this test, so it has to be cleared below; until then the checks are EXPECTs,
    // because a failing ASSERT would return early and leave it set for later tests.
    engine::Files::beforeRename = [](const std::string&) { return false; };
    testsupport::LogCapture log;
    save.currentSaveData.highestScoreEver = 500.0f;
    EXPECT_FALSE(save.SaveGame());
    EXPECT_TRUE(log.Contains("[SaveManager] Save failed: could not write "));
    // The file still holds 120 while the record in memory has 500.
    EXPECT_EQ(ReadFile(SaveFile(s)), before);
    EXPECT_FLOAT_EQ(save.currentSaveData.highestScoreEver, 500.0f) << "the record in memory is unchanged";

    save.currentSaveData.animalData = {{"chick", "Chick", true}};
    // The reset depends on its own write. With that write refused, the score and the hatched
    // animal have to stay in memory.
    save.ResetSaveData();
    EXPECT_TRUE(log.Contains("[SaveManager] Save data could not be reset; the progress is kept."));
    EXPECT_FLOAT_EQ(save.currentSaveData.highestScoreEver, 500.0f);
    EXPECT_TRUE(save.currentSaveData.animalData[0].hatched);
    // A requested reload takes place at the end of a frame, so one frame is run before the manager
    // is compared.
    s.Frame();
    EXPECT_EQ(SaveManager::Instance.get(), &save) << "no reload";

    // A new best whose save fails still hatches the animal it earns.
    AnimalData& first = AnimalManager::Instance->animals.front();
    // Animal, best score and saved animal list are put back to the state before a hatch, so that
    // the hatch checked below can come only from this run's end.
    first.hatched = false;
    save.currentSaveData.highestScoreEver = 0.0f;
    save.currentSaveData.animalData.clear();
    // The cast drops a fraction and the added 1 lifts the score above the threshold again: 12.5
    // gives 12, then 13.
    s.session().currentScore = static_cast<int>(first.hatchThreshold) + 1;
    // Runs while writes are still refused, so the hatch has to be decided in memory without
    // waiting for a successful save.
    s.session().SaveScore();
    engine::Files::beforeRename = nullptr;
    EXPECT_TRUE(first.hatched);
    ASSERT_TRUE(save.SaveGame()) << "the next save that works writes it";
    const auto written = DecodeSaveData(ReadFile(SaveFile(s)));
    ASSERT_TRUE(written.Whole());
    // Both conditions are asserted before the record is opened and its first entry read.
    ASSERT_FALSE(written.record->animalData.empty());
    EXPECT_TRUE(written.record->animalData[0].hatched);
}

// Runs are added in a mixed order with a zero and a repeated 50, and best score, event count and
// list are checked after them.
TEST(SaveFileTest, HighScoresStaySortedAndOnlyAStrictlyBetterScoreIsANewBest) {
    engine::FakePlatformBridge bridge;
    bridge.utcNow = 1700000000;  // 2023-11-14 22:13:20 UTC
    // The order of these declarations matters: the fake clock must be in place before the scene
    // starts, and the scene goes before the bridge it may use.
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    RunTestScene s(/*tutorialSeen=*/false);
    SaveManager& save = *SaveManager::Instance;
    // The best goes 0, 50, 50, 50, 80, 80. The first 0 does not beat the starting 0 and the second
    // 50 only equals the best, which leaves two new bests and two events.
    const struct {
        float score;
        bool newBest;
    } runs[] = {{0.0f, false}, {50.0f, true}, {20.0f, false}, {50.0f, false}, {80.0f, true}, {10.0f, false}};
    int events = 0;
    float best = 0.0f;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.score);
        EXPECT_EQ(save.AddHighscore(r.score), r.newBest);
        // Both assignments belong to the condition, joined by the comma.
        if (r.newBest) best = r.score, ++events;
        // Counted after each run, so a run without a new best is also shown to send no event.
        EXPECT_EQ(s.EventCount("new_highscore"), events);
        EXPECT_FLOAT_EQ(save.currentSaveData.highestScoreEver, best);
    }
    const auto& list = save.currentSaveData.highscores;
    ASSERT_EQ(list.size(), 6u) << "one entry per run, never trimmed";
    // Neighbours may be equal, as the two runs of 50 are: the list reads 80, 50, 50, 20, 10, 0.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1].score, list[i].score);
    EXPECT_EQ(list.front().timestamp, "2023-11-14 22:13:20");
    const auto* e = s.LastEvent("new_highscore");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->parameters.size(), 1u);
    EXPECT_EQ(e->parameters[0].name, "score");
    // The score travels as a double. Another type in the parameter would make std::get throw and
    // fail the test.
    EXPECT_EQ(std::get<double>(e->parameters[0].value), 80.0);
    EXPECT_EQ(s.Find("HighscoreText")->GetComponent<engine::TextProperties>()->text(), "80");
    // Every run reached the file.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(SaveFile(s)))["highscores"].size(), 6u);

    // Unlike AddHighscore, this question is also answered with yes for a score equal to the best,
    // so it still holds after the run has been recorded.
    EXPECT_TRUE(save.IsHighscore(80.0f));
    EXPECT_FALSE(save.IsHighscore(79.0f));
    // With the best at 0 a score of 0 would equal it, so zero needs its own exclusion.
    save.currentSaveData.highestScoreEver = 0.0f;
    EXPECT_FALSE(save.IsHighscore(0.0f)) << "0 never counts";
}

// The mark for a prompt is a PlayerPrefs entry whose key ends in the prompt's number, with 1 as
// the value for seen. It is not part of the save record.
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

// The settings are given values that must survive and the progress values that must vanish, so
// both halves of the reset can be told apart in the new scene.
TEST(SaveFileTest, ResetStartsProgressOverKeepsSettingsAndReloadsTheScene) {
    RunTestScene s;
    SaveManager* save = SaveManager::Instance.get();
    // Noted as a value, since the manager itself is gone after the reload.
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
    // The reset is asked for in a paused game and has to set time running again, or the new scene
    // would start frozen.
    TimeManager::Instance->PauseGame();
    engine::PlayerPrefs::SetInt(CloudSaveManager::CheckProgressKey, 0);  // merged before: the push goes at once

    testsupport::LogCapture log;
    save->ResetSaveData();
    EXPECT_TRUE(log.Contains("[SaveManager] Save data has been reset."));
    EXPECT_TRUE(log.Contains("Pushing hatch data to cloud: ")) << "the cloud record is told too";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // After this frame save and d refer to a manager of the old scene, so the checks below go
    // through Instance again.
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
    // The score list must be empty, whereas the animal list may hold entries again as long as none
    // is hatched.
    EXPECT_TRUE(r.highscores.empty());
    EXPECT_EQ(r.totalAnimalsHatched, 0);
    EXPECT_FALSE(r.firstAnimalHatched);
    for (const auto& a : r.animalData) EXPECT_FALSE(a.hatched) << a.animalID;
    // The prompt's mark lies in PlayerPrefs, so clearing the progress does not bring the prompt
    // back.
    EXPECT_TRUE(SaveManager::Instance->HasSeenRatingPrompt(3));
}

// The manager that was there first stays the Instance. The newcomer takes its whole object with
// it, not just the component, and the frame gives that removal time to happen.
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
