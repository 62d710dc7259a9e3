#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/AppSettings.h"
#include "game/progression/SaveManager.h"
#include "tests/game/run/RunTestScene.h"
#include "tools/cloudsave/CloudSaveServer.h"

namespace progressiontest {

inline constexpr const char* kAppId = "eggplay";
inline constexpr const char* kApiKey = "dGVzdC1vbmx5LWtleS1mb3ItdGhlLWxvY2FsLXNlcnZp";

// The local cloud-save service on a free loopback port, and the game's settings pointing at it,
// for as long as it lives. Created before the scene, so the scene's user id uses its app id.
class CloudService {
public:
    CloudService() : server(Options()) {
        started = server.Start();
        engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{
            {"cloudSave", {{"host", server.BaseAddress()}, {"appId", kAppId}, {"apiKey", kApiKey}}}}));
    }
    ~CloudService() {
        server.Stop();
        engine::AppSettings::Reload();
    }
    static cloudsave::CloudSaveServer::Options Options() {
        cloudsave::CloudSaveServer::Options o;
        o.appId = kAppId;
        o.apiKey = kApiKey;
        return o;
    }
    cloudsave::CloudSaveServer server;
    bool started = false;
};

// Frames of the scene until done() holds, while the network works in real time; bounded.
inline bool FramesUntil(RunTestScene& s, const std::function<bool()>& done, double realSeconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        s.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The terms were accepted on an earlier start, so their popup does not pause the scene.
inline void TermsAccepted() {
    if (game::SaveManager::Instance) game::SaveManager::Instance->currentSaveData.settings.GDPRConsent = true;
}

// Waits until the start-up's own cloud step (fetch, merge, and the creation of a new user) is over,
// so that a test's requests do not race with it. Scenes without the start-up step do not wait.
template <class Log>
inline void SettleCloudStartup(RunTestScene& s, const Log& log) {
    if (!s.Find("GameInitializer")) return;
    FramesUntil(s, [&] {
        if (log.Contains("[GameInitializer] Failed to load user data from cloud on start.")) return true;
        if (!log.Contains("[GameInitializer] Full save restored: ")) return false;
        // A new user is created by an update that runs on after the merge.
        return !log.Contains("User not found. Creating new user...") ||
               log.Contains("[CloudSaveManager] Update success: ") || log.Contains("[CloudSaveManager] Update failed: ");
    }, 3.0);
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace progressiontest
