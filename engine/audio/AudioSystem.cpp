/*
 * Sets up the voice mixer with the output that drives it, and keeps the list of sources that hold
 * a voice. Each frame it pushes the sources' fields, then pumps the output.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ManualAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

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
            Debug::LogWarning("[AudioSystem] " + deviceError_ + "; sound is off");
            // A failed device is not fatal: the silent output takes its place and deviceError_
            // keeps the reason.
            output_ = std::make_unique<SilentAudioOutput>(mixer_, std::move(options.realTimeClock));
        }
    } else {
        output_ = std::make_unique<ManualAudioOutput>(mixer_);
    }
    // Remembered so that the destructor can make the earlier system current again.
    previous_ = current;
    current = this;
}

AudioSystem::~AudioSystem() {
    // Detached sources hold no pointer to this system, so their later Stop or Release does
    // nothing.
    for (AudioSource* source : sources_) source->Detach();
    output_.reset(); // the device thread must stop before the mixer goes
    if (current == this) current = previous_;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::Update(double unscaledDeltaSeconds) { output_->Pump(unscaledDeltaSeconds); }

void AudioSystem::OnAfterLateUpdate() {
    // Fields go first, so an output that mixes during Pump uses this frame's values.
    for (AudioSource* source : sources_) source->PushSettings();
    Update(Time::unscaledDeltaTime());
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

} // namespace engine
