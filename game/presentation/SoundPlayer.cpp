/*
 * Finds its source in Awake and listens to the metronome from OnEnable to OnDisable. The metronome
 * is looked up only on enabling, so one that appears later is not followed until the next enable.
 */
#include "game/presentation/SoundPlayer.h"

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/MetronomeManager.h"

namespace game {

void SoundPlayer::Awake() { audioSource = GetComponent<engine::AudioSource>(); }

void SoundPlayer::OnEnable() {
    // Without a metronome there is no beat to follow.
    MetronomeManager* metronome = MetronomeManager::Instance.get();
    if (!metronome) return;
    // The callback holds a Ref, not a bare this, so a beat after destruction does nothing.
    beat_ = metronome->OnBeat.Subscribe([self = engine::Ref<SoundPlayer>(this)] {
        if (self) self->OnBeat();
    });
}

void SoundPlayer::OnDisable() { beat_.Reset(); }

void SoundPlayer::OnBeat() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    // Read at each beat, so a volume change is heard from the next one.
    source->volume = AudioManager::Instance ? AudioManager::Instance->userSoundVolume : 1.0f;
    source->PlayScheduled(engine::AudioSettings::dspTime());
}

}  // namespace game
