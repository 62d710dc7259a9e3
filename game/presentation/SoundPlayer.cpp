#include "game/presentation/SoundPlayer.h"

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/MetronomeManager.h"

namespace game {

void SoundPlayer::Awake() { audioSource = GetComponent<engine::AudioSource>(); }

void SoundPlayer::OnEnable() {
    MetronomeManager* metronome = MetronomeManager::Instance.get();
    if (!metronome) return;
    engine::Ref<SoundPlayer> self(this);
    token_ = metronome->OnBeat.Subscribe([self] {
        if (self) self->OnBeat();
    });
    subscribedTo_ = metronome;
}

void SoundPlayer::OnDisable() {
    if (MetronomeManager* metronome = subscribedTo_.get()) metronome->OnBeat.Unsubscribe(token_);
    subscribedTo_.reset();
}

void SoundPlayer::OnBeat() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    source->volume = AudioManager::Instance ? AudioManager::Instance->userSoundVolume : 1.0f;
    source->PlayScheduled(engine::AudioSettings::dspTime());
}

}  // namespace game
