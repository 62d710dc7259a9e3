/*
 * Turns linear volumes into mixer decibels and copies them into the save data; Start replays the
 * saved values through the same setters. The user's volume and the pause flag meet in
 * ApplySoundVolume, so a change to one does not lose the other.
 */
#include "game/presentation/AudioManager.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Singleton.h"
#include "game/base/TimeManager.h"
#include "game/progression/SaveManager.h"

namespace game {

void AudioManager::Awake() {
    if (!engine::ClaimSingleton(Instance, this)) return;
    pauses = TimeManager::OnPausedChanged.Subscribe([self = engine::Ref<AudioManager>(this)](bool paused) {
        if (self) self->SetSFXPaused(paused);
    });
    if (!audioMixer && engine::AudioSystem::Current()) audioMixer = engine::AudioSystem::Current()->MixerAsset();
}

void AudioManager::Start() {
    // Without a save the mixer keeps its authored levels.
    SaveManager* save = SaveManager::Instance.get();
    if (!save) return;
    const SettingsData& settings = save->currentSaveData.settings;
    // Both values are copied out before the first setter runs, since settings refers to the data
    // the setters write.
    const float music = settings.musicVolume;
    const float sound = settings.soundVolume;
    SetMusicVolume(music);
    SetSoundVolume(sound);
}

float AudioManager::VolumeToDecibels(float volume) {
    // A volume of 0.5 gives about -6 dB and 0.1 gives -20 dB. The cut-off also keeps zero away
    // from log10, which would return minus infinity.
    return volume > 0.01f ? 20.0f * std::log10(volume) : kSilenceDecibels;
}

void AudioManager::SetMusicVolume(float volume, bool saveNow) {
    if (audioMixer) audioMixer->SetFloat("Volume_Music", VolumeToDecibels(volume));
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.musicVolume = volume;
        if (saveNow) save->SaveGame();
    }
}

void AudioManager::SetSoundVolume(float volume, bool saveNow) {
    userSoundVolume = volume;
    // The same curve as the music: the bottom of the slider is silence, not a faint -40 dB.
    soundVolume_ = VolumeToDecibels(volume);
    ApplySoundVolume();
    // Written directly rather than through ApplySoundVolume, so the pause mute does not touch this
    // channel.
    if (audioMixer) audioMixer->SetFloat("Volume_UI", soundVolume_);
    if (SaveManager* save = SaveManager::Instance.get()) {
        save->currentSaveData.settings.soundVolume = volume;
        if (saveNow) save->SaveGame();
    }
    OnSoundVolumeChanged.Raise(soundVolume_);
}

void AudioManager::SetSFXPaused(bool pause) {
    isPaused = pause;
    ApplySoundVolume();
}

void AudioManager::ApplySoundVolume() {
    // A pause leaves soundVolume_ as it is, so unpausing brings back the user's level, even one
    // changed during the pause.
    if (audioMixer) audioMixer->SetFloat("Volume_Sound", isPaused ? kSilenceDecibels : soundVolume_);
}

}  // namespace game
