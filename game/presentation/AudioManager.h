#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The two volume settings as decibels on the mixer's "Volume_Music", "Volume_Sound" and
// "Volume_UI", stored in the save file and restored at start; and the mute of the sound effects
// while the game is paused or the end screen shows.
class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> Instance;
    static constexpr float kSilenceDecibels = -80.0f;

    std::shared_ptr<engine::AudioMixer> audioMixer;
    // Linear 0..1, the value last passed to SetSoundVolume.
    float userSoundVolume = 1.0f;
    bool isPaused = false;
    // Older name of isPaused, still read by the run's tests.
    bool& sfxPaused = isPaused;
    engine::Event<float> OnSoundVolumeChanged;

    void Awake() override;
    void Start() override;

    // The sound volume in decibels: 0 at full volume, -40 at the quiet end, -80 (silence) at 0.
    float SoundVolume() const { return soundVolume_; }

    // Each stores the volume in the settings; `save` false leaves writing the file to the caller.
    void SetMusicVolume(float volume, bool save = true);
    void SetSoundVolume(float volume, bool save = true);
    void SetSFXPaused(bool pause);

    // Linear setting to decibels: 20 log10(v) above 0.01, silence at and below it.
    static float VolumeToDecibels(float volume);

private:
    void ApplySoundVolume();

    float soundVolume_ = 0.0f;
    engine::Subscription pauses;
};

}  // namespace game
