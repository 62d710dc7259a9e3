#pragma once

#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <functional>

namespace engine {

// Stands in for a missing or failed device: moves the voices on unheard, paced by a real-time
// clock, so sounds end and the audio clock runs as if a card were playing them.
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
};

} // namespace engine
