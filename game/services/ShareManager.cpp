#include "game/services/ShareManager.h"

#include <exception>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"
#include "game/base/CustomLogger.h"
#include "game/services/RemoteConfigManager.h"

namespace game {

void ShareManager::Awake() { engine::ClaimSingleton(Instance, this); }

void ShareManager::ShareTestMessage() {
    // Without a text from the remote configuration (no manager, or no fetch came through) the
    // store text of the settings is shared, never an empty one.
    std::string text = RemoteConfigManager::Instance ? RemoteConfigManager::Instance->ShareLink() : std::string();
    if (text.empty()) text = engine::AppSettings::Current().GetString("share.testLink");
    try {
        engine::PlatformBridge::Current().ShareText(text, "Share via");
    } catch (const std::exception& e) {
        CustomLogger::Log("ShareManager", std::string("Error while sharing: ") + e.what());
    }
}

}  // namespace game
