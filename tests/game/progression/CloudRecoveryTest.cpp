#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/CloudSaveManager.h"
#include "game/progression/SaveManager.h"
#include "game/progression/UserIdGenerator.h"
#include "tests/game/progression/ProgressionTestSupport.h"
#include "tests/support/LogCapture.h"

// The paths on which a player used to lose progress, end to end on the real HTTP client against
// the local service.
using namespace game;
using progressiontest::CloudService;
using progressiontest::FramesUntil;
using progressiontest::kAppId;

namespace {

std::vector<int> HatchedInSave() {
    std::vector<int> out;
    const auto& records = SaveManager::Instance->currentSaveData.animalData;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].hatched) out.push_back(static_cast<int>(i));
    return out;
}

bool MergedAndIdle() {
    return !CloudSaveManager::IsMergeDue() && CloudSaveManager::Instance && CloudSaveManager::Instance->IsIdle();
}

nlohmann::json Json(const std::string& body) { return nlohmann::json::parse(body); }

// A reinstall whose first fetch fails: the run end's push waits, the fetch is tried again, and
// once the service is back the cloud's progress is merged and the union pushed.
TEST(CloudRecoveryTest, AReinstallWithTheServiceDownAtStartLosesNothing) {
    CloudService service;
    ASSERT_TRUE(service.started);
    engine::FakePlatformBridge bridge;
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    const std::string id = UserIdGenerator::GenerateUserId(*bridge.secureDeviceId, kAppId);
    ASSERT_TRUE(service.server.Put(id, {640.0, {0, 1, 2}}));
    service.server.Stop();

    testsupport::LogCapture log;
    RunTestScene s;  // a new data folder: the game was installed again
    ASSERT_TRUE(FramesUntil(s, [&] { return log.Contains("[GameInitializer] Failed to load user data from cloud on start."); }));
    EXPECT_TRUE(CloudSaveManager::IsMergeDue());
    // A run ends while the service is down: a new best and a hatch.
    SaveManager::Instance->AddHighscore(155.0f);
    AnimalManager::Instance->CheckAndHatchAnimal(AnimalManager::Instance->animals[3].hatchThreshold);
    CloudSaveManager::Instance->PushAllDataToCloud();
    EXPECT_TRUE(log.Contains("[CloudSaveManager] The push waits until the cloud record has been merged."));
    EXPECT_EQ(HatchedInSave(), (std::vector<int>{3}));

    ASSERT_TRUE(service.server.Start()) << "back on the same address";
    ASSERT_TRUE(FramesUntil(s, MergedAndIdle, 10.0));
    EXPECT_TRUE(log.Contains("[GameInitializer] Cloud fetch attempt 2 in 2 s."));
    EXPECT_TRUE(log.Contains("[GameInitializer] Full save restored: True"));
    EXPECT_FLOAT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 640.0f);
    EXPECT_EQ(HatchedInSave(), (std::vector<int>{0, 1, 2, 3}));
    for (int i : {0, 1, 2, 3}) EXPECT_TRUE(AnimalManager::Instance->animals[static_cast<std::size_t>(i)].hatched) << i;
    const auto record = service.server.Find(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->highScore, 640.0);
    EXPECT_EQ(record->hatches, (std::vector<int>{0, 1, 2, 3}));
    // Nothing reached the service before the fetch, and one push of the union after it.
    EXPECT_EQ(service.Paths(), (std::vector<std::string>{"/get_user", "/update_user"}));
    const auto pushed = Json(service.ReceivedBodies("/update_user").back());
    EXPECT_EQ(pushed["high_score"], 640.0);
    EXPECT_EQ(pushed["hatches"], nlohmann::json({0, 1, 2, 3}));
}

// A save file cut short: its backup brings the progress back; without a backup the merge, due
// again, brings it from the cloud. The cloud record is never overwritten by an empty one.
TEST(CloudRecoveryTest, ATruncatedSaveLosesNothing) {
    CloudService service;
    engine::FakePlatformBridge bridge;
    engine::FakePlatformBridge::ScopedCurrent inPlace(bridge);
    const std::string id = UserIdGenerator::GenerateUserId(*bridge.secureDeviceId, kAppId);
    ASSERT_TRUE(service.server.Put(id, {640.0, {0, 1, 2}}));
    testsupport::LogCapture log;
    RunTestScene s;
    ASSERT_TRUE(FramesUntil(s, MergedAndIdle));
    ASSERT_EQ(HatchedInSave(), (std::vector<int>{0, 1, 2}));
    SaveManager::Instance->AddHighscore(10.0f);  // one more save: the merged file is the backup

    const std::string file = SaveManager::FilePath();
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with its backup" : "without a backup");
        const std::string text = progressiontest::ReadFile(file);
        progressiontest::WriteFile(file, text.substr(0, text.size() / 2));
        if (!withBackup) std::filesystem::remove(SaveManager::BackupPath());
        s.engine.RequestSceneReload();  // the next start of the program
        s.Frame();
        ASSERT_TRUE(FramesUntil(s, MergedAndIdle));
        EXPECT_FLOAT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 640.0f);
        EXPECT_EQ(HatchedInSave(), (std::vector<int>{0, 1, 2}));
        for (int i : {0, 1, 2}) EXPECT_TRUE(AnimalManager::Instance->animals[static_cast<std::size_t>(i)].hatched) << i;
        EXPECT_TRUE(log.Contains(withBackup ? "[SaveManager] Game loaded from the backup: "
                                            : "[SaveManager] No readable save file or backup. Starting fresh."));
        // The run end that follows pushes the whole progress.
        CloudSaveManager::Instance->PushAllDataToCloud();
        ASSERT_TRUE(FramesUntil(s, MergedAndIdle));
        const auto record = service.server.Find(id);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->highScore, 640.0);
        EXPECT_EQ(record->hatches, (std::vector<int>{0, 1, 2}));
    }
}

// A new user with progress on this device: the create goes first and is answered before the
// merge's push is sent, so the push is the record that stays.
TEST(CloudRecoveryTest, TheCreateAndThePushGoOutInOrder) {
    CloudService service;
    service.server.SetReplyDelay(std::chrono::milliseconds(200));
    service.server.Stop();  // until the progress below is in place; the fetch is tried again
    testsupport::LogCapture log;
    RunTestScene s;
    ASSERT_TRUE(FramesUntil(s, [&] { return log.Contains("[GameInitializer] Failed to load user data from cloud on start."); }));
    // Progress from before the service knew this user.
    SaveData& d = SaveManager::Instance->currentSaveData;
    d.highestScoreEver = 80.0f;
    d.animalData.clear();
    for (const AnimalData& a : AnimalManager::Instance->animals) d.animalData.push_back({a.animalID, a.animalName, false});
    d.animalData[1].hatched = true;
    ASSERT_TRUE(service.server.Start());
    ASSERT_TRUE(FramesUntil(s, MergedAndIdle, 8.0));
    EXPECT_EQ(service.Paths(), (std::vector<std::string>{"/get_user", "/update_user", "/update_user"}));
    const auto updates = service.ReceivedBodies("/update_user");
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(Json(updates[0])["hatches"], nlohmann::json::array()) << "the create";
    EXPECT_EQ(Json(updates[1])["high_score"], 80.0);
    EXPECT_EQ(Json(updates[1])["hatches"], nlohmann::json({1}));
    const auto at = service.Arrivals();
    EXPECT_GE(at[2] - at[1], std::chrono::milliseconds(190)) << "the push waited for the create's reply";
    const auto record = service.server.Find(CloudSaveManager::Instance->UserId());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->highScore, 80.0);
    EXPECT_EQ(record->hatches, (std::vector<int>{1}));
}

}  // namespace
