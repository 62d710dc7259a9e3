#include "game/presentation/MetronomeManager.h"

#include "engine/core/Singleton.h"

namespace game {

void MetronomeManager::Awake() { engine::ClaimSingleton(Instance, this); }

}  // namespace game
