#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/Redact.h"
#include "engine/platform/DesktopPlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "game/progression/UserIdGenerator.h"
#include "tools/cloudsave/CloudSaveServer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kApp = "eggplay";
constexpr const char* kKey = "cGxheS10ZXN0LWtleS1vZi10aGUtbG9jYWwtc2VydmljZQ==";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The server program as the README starts it, on a port of its own; nothing when no port worked.
pid_t StartServer(const fs::path& settings, const fs::path& records, const fs::path& log, int& port) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        port = 20000 + static_cast<int>((::getpid() * 7 + attempt * 131) % 30000);
        const std::string cmd = "exec '" + std::string(EGGFIELD_TEST_BINARY_DIR) + "/tools/cloudsave/cloudsave' --settings '" +
                                settings.string() + "' --port " + std::to_string(port) + " --records '" + records.string() +
                                "' >'" + log.string() + "' 2>&1";
        const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 0;
        for (int i = 0; i < 200; ++i) {
            httplib::Client client("127.0.0.1", port);
            if (client.Post("/get_user", "{}", "application/json")) return pid;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // the port was taken: another one
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return 0;
}

// A whole play of the program with the cloud save on: neither the device id, the user id nor the
// API key appears in the console, the crash reports or the analytics lines; the masked forms do.
TEST(CloudPlayTest, AWholePlayNeverShowsTheIdsOrTheKey) {
    const fs::path dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "cloudsave-play";
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    fs::create_directories(data);
    int port = 0;
    const fs::path settings = dir / "server-settings.json";
    std::ofstream(settings) << nlohmann::json{{"cloudSave", {{"appId", kApp}, {"apiKey", kKey}}}}.dump();
    const pid_t server = StartServer(settings, dir / "records.sqlite", dir / "server.txt", port);
    ASSERT_NE(server, 0) << Read(dir / "server.txt");
    std::ofstream(data / "settings.json") << nlohmann::json{
        {"cloudSave", {{"host", "http://127.0.0.1:" + std::to_string(port)}, {"appId", kApp}, {"apiKey", kKey}}}}.dump();

    const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(EGGFIELD_TEST_BINARY_DIR) + "/app/eggfield' --headless --seed 7 --data-dir '" +
                            data.string() + "' --script '" + EGGFIELD_TEST_SOURCE_DIR +
                            "/tests/scripts/first-start.script' > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir / "out.txt");

    // The ids as the program computed them, on this machine and this data folder.
    engine::DataFolder::SetPath(data.string());
    engine::DesktopPlatformBridge bridge;
    std::vector<std::string> secrets = {kKey, bridge.GetEngineDeviceId()};
    std::string deviceId = secrets.back();
    try {
        deviceId = bridge.GetSecureDeviceId();
        secrets.push_back(deviceId);
    } catch (const std::exception&) {
        // No machine id here: the program used the engine's identifier.
    }
    const std::string userId = game::UserIdGenerator::GenerateUserId(deviceId, kApp);
    secrets.push_back(userId);

    const std::string console = Read(dir / "out.txt");
    EXPECT_NE(console.find("[CloudSaveManager] Initialized with UserId: " + engine::MaskIdentifier(userId)), std::string::npos)
        << console;
    std::vector<fs::path> scanned = {dir / "out.txt", dir / "server.txt"};
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".log" || ext == ".jsonl") scanned.push_back(e.path());
    }
    EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));
    for (const fs::path& file : scanned) {
        std::ifstream in(file);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            for (const std::string& secret : secrets)
                EXPECT_EQ(line.find(secret), std::string::npos) << file.filename() << " line " << n << ": " << line;
        }
    }
    // The play reached the service: the run's end was pushed under that user.
    cloudsave::CloudSaveServer::Options o;
    o.appId = kApp;
    o.apiKey = kKey;
    o.recordsPath = (dir / "records.sqlite").string();
    EXPECT_TRUE(cloudsave::CloudSaveServer(o).Find(userId)) << console;
}

}  // namespace
