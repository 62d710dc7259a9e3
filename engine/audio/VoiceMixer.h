#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

using VoiceId = std::uint32_t;

// The software mixer behind every sound. Voices are created and steered from the main thread;
// Render runs on the audio thread (or on the main thread for the silent and manual outputs).
// One mutex guards the voice list; the audio clock is the count of frames rendered.
class VoiceMixer {
public:
    VoiceMixer(int sampleRate = 48000, int channels = 2);

    // Only while nothing has been rendered yet (the output decides the format when it opens).
    void Configure(int sampleRate, int channels);
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    // A persistent voice (one per audio source). Its settings are kept across plays.
    VoiceId CreateVoice();
    // Stops the voice and its one-shots and forgets it.
    void DestroyVoice(VoiceId voice);

    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    void SetGroup(VoiceId voice, std::shared_ptr<AudioMixerGroup> group);
    // All settings at once, under one lock (sources push their fields every frame).
    void SetAll(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                std::shared_ptr<AudioMixerGroup> group);

    // Starts the clip from its beginning on the next frame rendered.
    void Play(VoiceId voice);
    // Starts the clip from its beginning exactly on the frame of dspTime (seconds of the audio
    // clock); a time already past starts on the next frame rendered.
    void PlayScheduled(VoiceId voice, double dspTime);
    // Stops the voice and the one-shots it started.
    void Stop(VoiceId voice);
    // Plays clip once over whatever the voice plays, at the voice's volume times volumeScale,
    // with its pitch and group. Several one-shots may sound together.
    void PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // True while the voice is scheduled or playing, or while one of its one-shots plays.
    bool IsPlaying(VoiceId voice) const;

    // Voices alive, persistent ones and one-shots still sounding.
    std::size_t VoiceCount() const;

    // Mixes the next frames into out (frames * Channels() floats) and advances the clock.
    void Render(float* out, int frames);
    // Moves the clock and every voice on exactly as Render would, without computing samples:
    // for an output that nobody hears.
    void Advance(int frames);

    std::int64_t FramesRendered() const { return framesRendered_.load(std::memory_order_acquire); }
    double DspTime() const { return static_cast<double>(FramesRendered()) / sampleRate_; }

private:
    enum class State { Stopped, Scheduled, Playing };
    struct Voice {
        VoiceId id = 0;
        VoiceId owner = 0; // one-shots: the voice that started them
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<AudioMixerGroup> group;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        State state = State::Stopped;
        std::int64_t startFrame = 0;
        double position = 0.0; // in clip frames
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Where a voice stands for the next frames: the first frame it sounds on, the clip's length,
    // whether it loops and its step through the clip a frame. False when it does not sound.
    struct Span {
        int offset;
        long length;
        bool loop;
        double step;
    };
    bool BeginSpan(Voice& voice, const Voice& settings, int frames, std::int64_t firstFrame, Span& span) const;
    void MixVoice(Voice& voice, const Voice& settings, float volumeScale, float* out, int frames,
                  std::int64_t firstFrame);
    void AdvanceVoice(Voice& voice, const Voice& settings, int frames, std::int64_t firstFrame);
    // Runs voice(voice, settings, volumeScale, frames, firstFrame) for each sounding voice, drops
    // finished one-shots and moves the clock on.
    template <class PerVoice>
    void Step(int frames, PerVoice&& perVoice);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    int sampleRate_;
    int channels_;
    std::atomic<std::int64_t> framesRendered_{0};
};

} // namespace engine
