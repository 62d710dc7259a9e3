#include "game/progression/CloudSaveManager.h"

#include "engine/core/Singleton.h"
#include "game/core/CustomLogger.h"

namespace game {

void CloudSaveManager::Awake() { engine::ClaimSingleton(Instance, this); }

void CloudSaveManager::PushAllDataToCloud() {
    ++pushCount;
    CustomLogger::Log("CloudSaveManager", "No cloud-save service configured; progress kept locally.");
}

}  // namespace game
