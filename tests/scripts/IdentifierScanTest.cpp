#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Redact.h"
#include "engine/platform/DesktopPlatformBridge.h"
#include "game/progression/SaveManager.h"
#include "game/progression/UserIdGenerator.h"
#include "tools/cloudsave/CloudSaveServer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppId = "eggplay";
constexpr const char* kCloudKey = "bG9jYWwtc2VydmVyLWtleS1mb3ItdGhlLXNjYW4=";
constexpr const char* kDeskKey = "5f1e0c9a7b3d4e2f8a6b0c1d2e3f4a5b";

std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The real program plays a whole session against the local cloud-save server with a key set:
// consent and terms, a run with the rating popup after it, two runs each followed by an
// interstitial, the privacy options (declined) and both support buttons. Whatever the program printed and left in its data folder must not hold the device
// id, the user id or a key of the settings file; the lines that name them show their masks.
TEST(IdentifierScanTest, AWholePlayLeavesNoIdentifierOrKeyInTheClear) {
    const fs::path dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "scripts" / "IdentifierScan";
    const fs::path data = dir / "data";
    fs::remove_all(dir);
    fs::create_directories(data);

    cloudsave::CloudSaveServer server{{"127.0.0.1", 0, kAppId, kCloudKey, ""}};
    ASSERT_TRUE(server.Start());
    const nlohmann::json settings = {
        {"cloudSave", {{"host", server.BaseAddress()}, {"appId", kAppId}, {"apiKey", kCloudKey}}},
        {"supportDesk", {{"platformId", "scan-platform"}, {"domain", "support.example.test"}, {"apiKey", kDeskKey}}},
    };
    std::ofstream(data / "settings.json") << settings.dump(2);
    // Every run that reaches the ad step may show one, and the first run ends at the first
    // hatch count of the rating popup.
    std::ofstream(data / "remote_config.json") << R"({"min_no_ad_time": 0})";
    game::SaveData save;
    save.settings.hasSeenSwipeTutorial = true;
    save.totalAnimalsHatched = 1;
    std::ofstream(data / "savedata.json") << nlohmann::ordered_json(save).dump(2);

    const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(EGGFIELD_TEST_BINARY_DIR) + "/app/eggfield' --headless --seed 7 --data-dir '" +
                            data.string() + "' --script '" + EGGFIELD_TEST_SOURCE_DIR +
                            "/tests/scripts/services.script' > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "out.txt");
    server.Stop();
    const std::string console = ReadAll(dir / "out.txt");

    // The ids the program derived, as it derives them.
    std::string deviceId;
    try {
        deviceId = engine::DesktopPlatformBridge().GetSecureDeviceId();
    } catch (const std::exception&) {
        deviceId = ReadAll(data / "device_id");
        deviceId.erase(deviceId.find_last_not_of(" \n") + 1);
    }
    const std::string userId = game::UserIdGenerator::GenerateUserId(deviceId, kAppId);
    ASSERT_FALSE(deviceId.empty());

    // The session did what it should: each part of it left its mark.
    EXPECT_TRUE(server.Find(userId).has_value()) << "the cloud save reached the server\n" << console;
    EXPECT_NE(console.find("[AdConsentManager] Privacy options form closed."), std::string::npos) << console;
    EXPECT_NE(console.find("[AdConsentManager] Ad mediation user consent set to: False"), std::string::npos)
        << "the declined privacy options reach ad mediation";
    EXPECT_NE(console.find("ShowFAQs: Called native ShowFAQs."), std::string::npos) << console;
    EXPECT_NE(console.find("StartConversation: Called native ShowConversation."), std::string::npos) << console;
    EXPECT_NE(console.find("[InterstitialAdManager] Interstitial ad hidden for"), std::string::npos) << console;
    std::vector<std::string> events;
    {
        std::ifstream f(data / "analytics.jsonl");
        for (std::string line; std::getline(f, line);)
            if (!line.empty()) events.push_back(nlohmann::json::parse(line).at("name"));
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "game_started"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "interstitial_skipped_rating"), 1) << "the rating popup";
    EXPECT_EQ(std::count(events.begin(), events.end(), "game_rating"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_impression"), 2);

    // Where lines name the ids, they show the masks.
    EXPECT_NE(console.find("Android Device ID: " + engine::MaskIdentifier(deviceId)), std::string::npos) << console;
    EXPECT_NE(console.find("Initialized with UserId: " + engine::MaskIdentifier(userId)), std::string::npos);
    EXPECT_NE(console.find("[userId, " + engine::MaskIdentifier(userId) + "]"), std::string::npos);

    // Nothing in the clear: the console, and every file of the data folder except the two that
    // hold these values by design (the settings with the keys, the device's own id).
    std::vector<std::pair<std::string, std::string>> scanned{{"console", console}};
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (name == "settings.json" || name == "device_id") continue;
        scanned.emplace_back(name, ReadAll(entry.path()));
    }
    bool sawAnalytics = false, sawCrashLog = false;
    for (const auto& [name, text] : scanned) {
        sawAnalytics |= name == "analytics.jsonl";
        sawCrashLog |= name == "crash_reports.log";
        for (const std::string& secret : {deviceId, userId, std::string(kCloudKey), std::string(kDeskKey)})
            EXPECT_EQ(text.find(secret), std::string::npos) << name << " holds " << engine::MaskIdentifier(secret);
    }
    EXPECT_TRUE(sawAnalytics);
    EXPECT_TRUE(sawCrashLog);
}

}  // namespace
