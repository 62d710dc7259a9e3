#include "game/presentation/MusicTransitionManager.h"

#include "engine/core/Singleton.h"

namespace game {

void MusicTransitionManager::Awake() { engine::ClaimSingleton(Instance, this); }

void MusicTransitionManager::TransitionTo(MusicState state) { currentState = state; }

}  // namespace game
