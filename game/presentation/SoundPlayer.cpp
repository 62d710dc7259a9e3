#include "game/presentation/SoundPlayer.h"

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioManager.h"

namespace game {

void SoundPlayer::Awake() { audioSource = GetComponent<engine::AudioSource>(); }

void SoundPlayer::OnEnable() {
    engine::Ref<SoundPlayer> self(this);
    beat_.Subscribe([self] {
        if (self) self->OnBeat();
    });
}

void SoundPlayer::OnDisable() { beat_.Unsubscribe(); }

void SoundPlayer::OnBeat() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->volume = AudioManager::Instance ? AudioManager::Instance->userSoundVolume : 1.0f;
    source->PlayScheduled(engine::AudioSettings::dspTime());
}

}  // namespace game
