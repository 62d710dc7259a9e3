#pragma once

#include "engine/audio/AudioOutput.h"

#include <vector>

namespace engine {

// The null device of headless runs: each frame renders exactly the frame step's worth of
// samples, so the audio clock (and every beat on it) is the same on every run.
class ManualAudioOutput : public AudioOutput {
public:
    explicit ManualAudioOutput(VoiceMixer& mixer);

    void Pump(double unscaledDeltaSeconds) override;
    bool Audible() const override { return false; }
    const char* Name() const override { return "null"; }

private:
    VoiceMixer& mixer_;
    double pendingFrames_ = 0.0;
    std::vector<float> scratch_;
};

} // namespace engine
