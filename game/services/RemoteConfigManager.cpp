#include "game/services/RemoteConfigManager.h"

#include "engine/core/Singleton.h"

namespace game {

void RemoteConfigManager::Awake() { engine::ClaimSingleton(Instance, this); }

}  // namespace game
