/*
 * Reads the audio clock and sample rate from the current AudioSystem, giving 0 for both without
 * one.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

double AudioSettings::dspTime() {
    const AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->DspTime() : 0.0;
}

int AudioSettings::outputSampleRate() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->Mixer().SampleRate() : 0;
}

} // namespace engine
