#pragma once

#include "engine/audio/AudioOutput.h"

namespace engine {

// The null device of headless runs: each frame moves the mixer on by exactly the frame step's
// worth of samples, so the audio clock (and every beat on it) is the same on every run. Nobody
// hears it, so the voices are advanced without their samples being mixed.
class ManualAudioOutput : public AudioOutput {
public:
    explicit ManualAudioOutput(VoiceMixer& mixer);

    void Pump(double unscaledDeltaSeconds) override;
    bool Audible() const override { return false; }
    const char* Name() const override { return "null"; }

private:
    VoiceMixer& mixer_;
    double pendingFrames_ = 0.0;
};

} // namespace engine
