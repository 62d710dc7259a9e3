#pragma once

#include "engine/audio/AudioOutput.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

// A real SDL audio device; its callback thread renders the mixer, so the clock follows the card.
class SdlAudioOutput : public AudioOutput {
public:
    // Null when the audio subsystem or the device cannot be opened; the reason goes to *error.
    // On success the mixer has been configured to the device's rate and channels.
    static std::unique_ptr<SdlAudioOutput> Open(VoiceMixer& mixer, int sampleRate, int channels,
                                                int bufferFrames, std::string* error);
    ~SdlAudioOutput() override;

    // Set when the process ends right after the engine: a device is then only paused, so that its
    // callback is never called again, and goes with the process, instead of closing, which waits
    // up to a buffer's time (about 50 ms) for the device's thread.
    static inline bool leftToProcessEnd = false;

    void Pump(double) override {}
    bool Audible() const override { return true; }
    const char* Name() const override { return "sdl"; }

private:
    explicit SdlAudioOutput(SDL_AudioDeviceID device);
    static void Callback(void* userdata, Uint8* stream, int length);

    // The device's callback reaches the mixer through its user data.
    SDL_AudioDeviceID device_;
};

} // namespace engine
