#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioSystem;

// Plays clips on its object through one voice of the current AudioSystem. The fields are read
// when a play starts and again after every frame's late update, so changes reach a playing voice.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // From the start of the clip, now.
    void Play();
    // From the start of the clip, on exactly the sample of time on the audio clock
    // (AudioSettings::dspTime); a time already past plays at once.
    void PlayScheduled(double time);
    void Stop();
    // Plays oneShot over what is playing, at volume * volumeScale; overlapping shots mix.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Scheduled, playing, or a one-shot still sounding.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    bool CanPlay(const char* what);
    bool EnsureVoice();
    void PushSettings();
    void Release();
    void Detach() { system_ = nullptr; voice_ = 0; }

    AudioSystem* system_ = nullptr;
    VoiceId voice_ = 0;
};

} // namespace engine
