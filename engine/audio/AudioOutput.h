#pragma once

namespace engine {

class VoiceMixer;

// Where the mixed sound goes. Each output decides who calls VoiceMixer::Render and so what the
// audio clock follows: the sound card, real time, or the frame step.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called once a frame on the main thread with the unscaled frame time.
    virtual void Pump(double unscaledDeltaSeconds) = 0;
    // True when the sound reaches a device someone can hear.
    virtual bool Audible() const = 0;
    virtual const char* Name() const = 0;
};

} // namespace engine
