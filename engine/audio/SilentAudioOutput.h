#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Stands in for a missing or failed device: renders into nothing, paced by a real-time clock,
// so sounds end and the audio clock runs as if a card were playing them.
class SilentAudioOutput : public AudioOutput {
public:
    // clock returns seconds of real time; empty means the steady system clock.
    SilentAudioOutput(VoiceMixer& mixer, std::function<double()> clock = {});

    void Pump(double unscaledDeltaSeconds) override;
    bool Audible() const override { return false; }
    const char* Name() const override { return "silent"; }

private:
    VoiceMixer& mixer_;
    std::function<double()> clock_;
    double startTime_;
    std::vector<float> scratch_;
};

} // namespace engine
