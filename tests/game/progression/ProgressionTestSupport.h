#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/AppSettings.h"
#include "game/progression/CloudSaveManager.h"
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
    explicit CloudService(const std::string& recordsPath = "") : server(Options(recordsPath)) {
        server.SetRequestObserver([this](const std::string& path, const std::string& body) {
            std::lock_guard<std::mutex> lock(mutex);
            requests.emplace_back(path, body);
            arrivals.push_back(std::chrono::steady_clock::now());
        });
        started = server.Start();
        engine::AppSettings::SetCurrent(engine::AppSettings(nlohmann::json{
            {"cloudSave", {{"host", server.BaseAddress()}, {"appId", kAppId}, {"apiKey", kApiKey}}}}));
    }
    ~CloudService() {
        server.Stop();
        engine::AppSettings::Reload();
    }
    static cloudsave::CloudSaveServer::Options Options(const std::string& recordsPath = "") {
        cloudsave::CloudSaveServer::Options o;
        o.appId = kAppId;
        o.apiKey = kApiKey;
        o.recordsPath = recordsPath;
        return o;
    }
    // What the game sent, in the order the service received it.
    std::vector<std::pair<std::string, std::string>> Requests() const {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    std::vector<std::string> ReceivedBodies(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& [p, body] : Requests())
            if (p == path) out.push_back(body);
        return out;
    }
    std::vector<std::chrono::steady_clock::time_point> Arrivals() const {
        std::lock_guard<std::mutex> lock(mutex);
        return arrivals;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& r : Requests()) out.push_back(r.first);
        return out;
    }
    cloudsave::CloudSaveServer server;
    bool started = false;

private:
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> requests;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
};

// Frames of the scene until done() holds, while the network works in real time; bounded. It gives
// up only after realSeconds of real time and as many seconds of the scene's clock, so that the
// scene's own retry timers have their time too where frames are slow (a sanitizer build, a
// loaded machine).
inline bool FramesUntil(RunTestScene& s, const std::function<bool()>& done, double realSeconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    const int leastFrames = static_cast<int>(realSeconds * 60.0);
    for (int frame = 0; !done(); ++frame) {
        if (frame >= leastFrames && std::chrono::steady_clock::now() > end) return false;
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
        return !game::CloudSaveManager::Instance || game::CloudSaveManager::Instance->IsIdle();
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
