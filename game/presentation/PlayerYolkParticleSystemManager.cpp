/*
 * Plays a particle burst and a sound together, reached through one shared instance that is claimed
 * only while the slot is empty.
 */
#include "game/presentation/PlayerYolkParticleSystemManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Singleton.h"
#include "engine/render/particles/ParticleSystem.h"

namespace game {

void PlayerYolkParticleSystemManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void PlayerYolkParticleSystemManager::Start() { scorePickupEffect = GetComponent<engine::ParticleSystem>(); }

void PlayerYolkParticleSystemManager::PlayScoreEffect() {
    // Counts the request even when the particles or the sound are missing.
    ++playCount;
    if (scorePickupEffect) scorePickupEffect->Play();
    if (pickupEffectAudioSource) pickupEffectAudioSource->Play();
}

}  // namespace game
