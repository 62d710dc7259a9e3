#include "game/core/GameInitializer.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/core/CustomLogger.h"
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
    cloud->StartCoroutine(cloud->GetUserRoutine(&GameInitializer::OnUserLoaded));
}

void GameInitializer::OnUserLoaded(bool success, const std::optional<CloudSaveManager::UserData>& data) {
    if (!success) {
        CustomLogger::Log(kCaller, "Failed to load user data from cloud on start.");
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
