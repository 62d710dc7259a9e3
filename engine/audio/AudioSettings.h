#pragma once

namespace engine {

// The audio clock as game code reads it.
class AudioSettings {
public:
    // Seconds of sound mixed by the current AudioSystem (0 without one). Never scaled by the
    // game's time scale.
    static double dspTime();
    static int outputSampleRate();
};

} // namespace engine
