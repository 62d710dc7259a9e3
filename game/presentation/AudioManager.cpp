#include "game/presentation/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Singleton.h"

namespace game {

void AudioManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    if (!audioMixer && engine::AudioSystem::Current()) audioMixer = engine::AudioSystem::Current()->MixerAsset();
}

float AudioManager::SoundVolume() const {
    const float v = std::clamp(userSoundVolume, 0.0f, 1.0f);
    return v <= 0.01f ? -40.0f : std::max(-40.0f, 20.0f * std::log10(v));
}

void AudioManager::SetSFXPaused(bool paused) {
    sfxPaused = paused;
    if (audioMixer) audioMixer->SetFloat("Volume_Sound", paused ? -80.0f : SoundVolume());
}

}  // namespace game
