#include "engine/audio/AudioSystem.h"

#include "engine/audio/ManualAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"

#include <cstdio>

namespace engine {

namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(AudioSystemOptions options)
    : mixer_(options.sampleRate, options.channels), mixerAsset_(AudioMixer::CreateDefault()) {
    if (options.mode == AudioDeviceMode::Device) {
        output_ = SdlAudioOutput::Open(mixer_, options.sampleRate, options.channels, options.bufferFrames,
                                       &deviceError_);
        if (!output_) {
            std::fprintf(stderr, "[AudioSystem] %s; sound is off\n", deviceError_.c_str());
            output_ = std::make_unique<SilentAudioOutput>(mixer_, std::move(options.realTimeClock));
        }
    } else {
        output_ = std::make_unique<ManualAudioOutput>(mixer_);
    }
    previous_ = current;
    current = this;
}

AudioSystem::~AudioSystem() {
    output_.reset(); // the device thread must stop before the mixer goes
    if (current == this) current = previous_;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::Update(double unscaledDeltaSeconds) { output_->Pump(unscaledDeltaSeconds); }

} // namespace engine
