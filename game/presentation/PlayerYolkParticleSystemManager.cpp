#include "game/presentation/PlayerYolkParticleSystemManager.h"

#include "engine/core/Singleton.h"

namespace game {

void PlayerYolkParticleSystemManager::Awake() { engine::ClaimSingleton(Instance, this); }

}  // namespace game
