/*
 * Runs the real game scene against a local cloud-save server and checks when the player's record
 * is fetched and when it is merged into the local save. The fixture points the settings at the
 * server and works out the user id; a test then scripts the answers it needs before it creates the
 * scene, because start-up begins with the scene. Progress is read from outside, through the
 * server's request counts, the captured log lines and a stored preference that outlives a scene
 * reload.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/storage/PlayerPrefs.h"
#include "game/progression/CloudSaveManager.h"
#include "game/progression/SaveManager.h"
#include "game/progression/UserIdGenerator.h"
#include "tests/game/run/RunTestScene.h"
#include "tests/game/services/ServiceFakes.h"
#include "tools/cloudsave/CloudSaveServer.h"

using namespace game;

namespace {

constexpr const char* kAppId = "eggplay";
constexpr const char* kApiKey = "c2LcybroAA1eVUpgZz1fFYAkBF7leYThmE01oE53GFH0xq==";

// The start-up of the real scene against the local cloud-save service.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        server.Start();
        nlohmann::json settings = TestServiceSettings();
        // The address is read after Start because the server is configured with port 0, which
        // leaves the choice of port to the system.
        settings["cloudSave"] = {{"host", server.BaseAddress()}, {"appId", kAppId}, {"apiKey", kApiKey}};
        engine::AppSettings::SetCurrent(engine::AppSettings(settings));
        // Derived from the fake device's id and the app id, so records stored under it are the
        // ones the game asks for.
        userId = UserIdGenerator::GenerateUserId(*fakes.bridge.secureDeviceId, kAppId);
    }

    // Frames until the condition holds, giving the service's thread time to answer.
    bool FramesUntil(const std::function<bool()>& done, double maxSeconds = 5.0) {
        // The limit counts frames, not wall time: 5.0 seconds allow 300 frames. A condition that
        // already holds runs no frame.
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) {
            scene->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Counts exact matches, so the True and False endings of a line are told apart.
    int Lines(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines) n += l.text == "[GameInitializer] " + text;
        return n;
    }
    // A missing key reads as 1, so a fresh install is due for a merge.
    bool MergeDue() const { return engine::PlayerPrefs::GetInt("check_for_progress", 1) == 1; }

    // Members are destroyed in reverse order, so the scene goes before the log, server and fakes
    // it ran with.
    ServiceFakes fakes{"startup", false};
    cloudsave::CloudSaveServer server{{"127.0.0.1", 0, kAppId, kApiKey, ""}};
    std::string userId;
    testsupport::LogCapture log;
    std::unique_ptr<RunTestScene> scene;
};

TEST_F(StartupTest, CloudRecordIsLoadedOnlyAfterTheRemoteConfigurationAndMergedOncePerInstall) {
    server.Put(userId, {250.0, {}});
    fakes.remoteConfig.fetchAnswer = sdk::ScriptedAnswer::Success(1.0);
    fakes.remoteConfig.remoteValues = {{"rating_prompt_1", "2"}};
    scene = std::make_unique<RunTestScene>(true, RunTestStart::ReturningAtOpening);
    // Stops short of the 1.0 given to the scripted answer, so the fetch is still open here.
    scene->Run(0.9);
    EXPECT_EQ(server.RequestCount("/get_user"), 0) << "the cloud waits for the remote configuration";
    ASSERT_TRUE(FramesUntil([&] { return Lines("Full save restored: True") == 1; }));
    EXPECT_EQ(server.RequestCount("/get_user"), 1);
    EXPECT_FALSE(MergeDue());
    EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 250.0f);

    // A later start loads the record again but does not merge it.
    server.Put(userId, {900.0, {}});
    scene->engine.RequestSceneReload();
    ASSERT_TRUE(FramesUntil([&] { return server.RequestCount("/get_user") == 2; }));
    // The request is counted at the server before the game has handled the answer, so a wrong
    // second merge gets time to show.
    scene->Run(0.5);
    EXPECT_EQ(Lines("Full save restored: True") + Lines("Full save restored: False"), 1);
    EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 250.0f);
}

TEST_F(StartupTest, FailedLoadKeepsTheMergeDueForTheNextStart) {
    server.Put(userId, {120.0, {}});
    server.SetForcedStatus(500);
    scene = std::make_unique<RunTestScene>(true, RunTestStart::ReturningAtOpening);
    ASSERT_TRUE(FramesUntil([&] { return Lines("Failed to load user data from cloud on start.") == 1; }));
    EXPECT_TRUE(MergeDue());
    // MergeDue is also true for a stored 1; this shows that the key was never written.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("check_for_progress"));

    server.SetForcedStatus(0);
    scene->engine.RequestSceneReload();
    ASSERT_TRUE(FramesUntil([&] { return Lines("Full save restored: True") == 1; }));
    EXPECT_FALSE(MergeDue());
    EXPECT_EQ(SaveManager::Instance->currentSaveData.highestScoreEver, 120.0f);
}

TEST_F(StartupTest, MergeThatChangesNothingStillClearsTheKey) {
    // A new user: the service has no record, so an empty one is created and merged.
    scene = std::make_unique<RunTestScene>(true, RunTestStart::ReturningAtOpening);
    ASSERT_TRUE(FramesUntil([&] { return Lines("Full save restored: False") == 1; }));
    EXPECT_FALSE(MergeDue());
}

TEST_F(StartupTest, FailedRemoteConfigurationDoesNotStopTheCloudStep) {
    fakes.remoteConfig.fetchAnswer = sdk::ScriptedAnswer::Failure("offline");
    server.Put(userId, {80.0, {}});
    scene = std::make_unique<RunTestScene>(true, RunTestStart::ReturningAtOpening);
    ASSERT_TRUE(FramesUntil([&] { return Lines("Full save restored: True") == 1; }));
    EXPECT_TRUE(log.Contains("[RemoteConfigManager] Error fetching remote config: offline"));
}

}  // namespace
