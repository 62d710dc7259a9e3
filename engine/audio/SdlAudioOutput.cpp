/*
 * Plays the mixer through an SDL device whose callback pulls the samples, so nothing is pushed
 * from the frame loop. The mixer travels as the callback's user data and must therefore outlive
 * the running device.
 */
#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/VoiceMixer.h"

namespace engine {

SdlAudioOutput::SdlAudioOutput(SDL_AudioDeviceID device) : device_(device) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(VoiceMixer& mixer, int sampleRate, int channels,
                                                     int bufferFrames, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("audio subsystem unavailable: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Format and channels are converted by SDL when the card differs; the rate we adopt.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        // Balances the successful init above, as SDL counts subsystem inits; the destructor relies
        // on the same pairing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL hands the device over paused, so the format is settled here before the first callback
    // can ask for samples. Unpausing earlier could let a block render at the wrong rate or channel
    // count.
    mixer.Configure(have.freq, have.channels);
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(device));
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (leftToProcessEnd) {
        SDL_PauseAudioDevice(device_, 1);  // under the device's lock: waits for a running callback
        return;
    }
    SDL_CloseAudioDevice(device_); // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* userdata, Uint8* stream, int length) {
    auto& mixer = *static_cast<VoiceMixer*>(userdata);
    // length counts bytes: with 2 channels a frame takes 8 bytes, so 8192 bytes ask for 1024
    // frames.
    const int frameBytes = static_cast<int>(sizeof(float)) * mixer.Channels();
    mixer.Render(reinterpret_cast<float*>(stream), length / frameBytes);
}

} // namespace engine
