#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace game {

// Mixer volumes. Muting the sound effects sets the "Volume_Sound" parameter to -80 dB; unmuting
// gives it back the player's sound volume.
class AudioManager : public engine::Component {
public:
    static inline engine::Ref<AudioManager> Instance;

    std::shared_ptr<engine::AudioMixer> audioMixer;
    float userSoundVolume = 1.0f;  // linear 0..1
    bool sfxPaused = false;

    void Awake() override;

    // The sound volume in decibels, -40 (silent end of the slider) to 0.
    float SoundVolume() const;
    void SetSFXPaused(bool paused);
};

}  // namespace game
