#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/EngineSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

enum class AudioDeviceMode {
    Device, // the SDL device; a silent real-time output when there is none
    Null,   // no device; the clock advances by the frame step (headless runs and tests)
};

struct AudioSystemOptions {
    AudioDeviceMode mode = AudioDeviceMode::Device;
    int sampleRate = 48000;
    int channels = 2;
    int bufferFrames = 1024;
    // Real-time clock of the silent fallback, in seconds; empty means the system's steady clock.
    std::function<double()> realTimeClock;
};

// Owns the mixer, the output and the game's mixer asset. One is current at a time: sources and
// the audio clock reach it through Current(). As an engine system it pushes the sources' fields
// and drives the output after every frame's late update.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(AudioSystemOptions options = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current();

    // Once a frame with the unscaled frame time: the time scale never reaches the audio clock.
    void Update(double unscaledDeltaSeconds);
    void OnAfterLateUpdate() override;

    VoiceMixer& Mixer() { return mixer_; }
    const std::shared_ptr<AudioMixer>& MixerAsset() const { return mixerAsset_; }
    double DspTime() const { return mixer_.DspTime(); }
    bool Audible() const { return output_->Audible(); }
    const char* OutputName() const { return output_->Name(); }
    // Why the device did not open (empty when it did or was not asked for).
    const std::string& DeviceError() const { return deviceError_; }

private:
    friend class AudioSource;
    void Register(AudioSource* source) { sources_.push_back(source); }
    void Unregister(AudioSource* source);

    VoiceMixer mixer_;
    std::shared_ptr<AudioMixer> mixerAsset_;
    std::unique_ptr<AudioOutput> output_;
    std::string deviceError_;
    std::vector<AudioSource*> sources_;
    AudioSystem* previous_ = nullptr;
};

} // namespace engine
