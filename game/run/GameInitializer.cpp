#include "game/run/GameInitializer.h"

#include <algorithm>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/base/CustomLogger.h"
#include "game/services/LogText.h"
#include "game/services/RemoteConfigManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "GameInitializer";
}

void GameInitializer::Start() { StartCoroutine(StartupRoutine()); }

engine::Routine GameInitializer::StartupRoutine() {
    // Nothing reads the tuning values before this fetch has been applied or has failed.
    if (RemoteConfigManager* config = RemoteConfigManager::Instance.get()) {
        co_await config->FetchAndActivateRemoteConfig();
    } else {
        CustomLogger::Log(kCaller, "RemoteConfigManager not found; starting with the built-in values.");
    }
    CloudSaveManager* cloud = CloudSaveManager::Instance.get();
    if (!cloud) {
        CustomLogger::Log(kCaller, "CloudSaveManager not found; the cloud record is not loaded.");
        co_return;
    }
    // Owned by the cloud manager, so that it ends with that component.
    cloud->StartCoroutine(FetchRoutine(cloud));
}

// While the one-time merge is due, a failed fetch is tried again after a growing pause, so that a
// service that was down at start is merged once it is back, while the game runs (until then the
// cloud manager holds every push back).
engine::Routine GameInitializer::FetchRoutine(CloudSaveManager* cloud) {
    float pause = kFirstRetrySeconds;
    for (int attempt = 1;; ++attempt) {
        bool loaded = false;
        co_await cloud->GetUserRoutine([&loaded, attempt](bool success, const std::optional<CloudSaveManager::UserData>& data) {
            loaded = success;
            OnUserLoaded(success, data, attempt == 1);
        });
        if (loaded || !CloudSaveManager::IsMergeDue() || !CloudSaveManager::IsServiceConfigured()) co_return;
        CustomLogger::Log(kCaller, "Cloud fetch attempt " + std::to_string(attempt + 1) + " in " +
                                       engine::NumberFormat::General(pause) + " s.");
        co_await engine::WaitForSecondsRealtime{pause};
        pause = std::min(pause * 2.0f, kMaxRetrySeconds);
    }
}

void GameInitializer::OnUserLoaded(bool success, const std::optional<CloudSaveManager::UserData>& data, bool firstAttempt) {
    if (!success) {
        if (firstAttempt) CustomLogger::Log(kCaller, "Failed to load user data from cloud on start.");
        return;
    }
    // Once per install: cleared after the first successful load, whatever the merge gave.
    if (engine::PlayerPrefs::GetInt(CloudSaveManager::CheckProgressKey, 1) != 1) return;
    CloudSaveManager* cloud = CloudSaveManager::Instance.get();
    const bool restored = cloud && cloud->RestoreProgressFromCloud(data);
    CustomLogger::Log(kCaller, "Full save restored: " + logtext::Bool(restored));
    engine::PlayerPrefs::SetInt(CloudSaveManager::CheckProgressKey, 0);
    engine::PlayerPrefs::Save();
}

}  // namespace game
