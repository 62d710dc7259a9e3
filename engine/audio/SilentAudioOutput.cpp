/*
 * Keeps the mixer's frame count level with a clock: each Pump works out how many frames should
 * exist by now and advances the mixer by the shortfall.
 */
#include "engine/audio/SilentAudioOutput.h"

#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {
constexpr int ChunkFrames = 1024;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// startTime_ is read through clock_, so clock_ has to stay declared before it in the class.
SilentAudioOutput::SilentAudioOutput(VoiceMixer& mixer, std::function<double()> clock)
    : mixer_(mixer), clock_(clock ? std::move(clock) : std::function<double()>(&SteadySeconds)),
      startTime_(clock_()) {}

void SilentAudioOutput::Pump(double) {
    const double elapsed = std::max(0.0, clock_() - startTime_);
    // Taken from the total elapsed time, so rounding does not build up: after 0.5 s at 48000 Hz
    // 24000 frames are due, and with 23000 rendered the loop advances 1000.
    const std::int64_t due = std::llround(elapsed * mixer_.SampleRate());
    for (std::int64_t left = due - mixer_.FramesRendered(); left > 0; left -= ChunkFrames)
        mixer_.Advance(static_cast<int>(std::min<std::int64_t>(left, ChunkFrames)));
}

} // namespace engine
