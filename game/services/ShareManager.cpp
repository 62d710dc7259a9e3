#include "game/services/ShareManager.h"

#include <exception>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"
#include "game/core/CustomLogger.h"
#include "game/services/RemoteConfigManager.h"

namespace game {

void ShareManager::Awake() { engine::ClaimSingleton(Instance, this); }

void ShareManager::ShareTestMessage() {
    // An empty link (no fetch came through) is shared as it is; only a missing manager falls back.
    const std::string text = RemoteConfigManager::Instance ? RemoteConfigManager::Instance->ShareLink()
                                                           : engine::AppSettings::Current().GetString("share.testLink");
    try {
        engine::PlatformBridge::Current().ShareText(text, "Share via");
    } catch (const std::exception& e) {
        CustomLogger::Log("ShareManager", std::string("Error while sharing: ") + e.what());
    }
}

}  // namespace game
