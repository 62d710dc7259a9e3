#include "engine/audio/ManualAudioOutput.h"

#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int ChunkFrames = 1024;
}

ManualAudioOutput::ManualAudioOutput(VoiceMixer& mixer) : mixer_(mixer) {}

void ManualAudioOutput::Pump(double unscaledDeltaSeconds) {
    if (!(unscaledDeltaSeconds > 0.0)) return;
    // Carry the fraction so that 1/60 s steps at 44100 Hz add up exactly over time.
    pendingFrames_ += unscaledDeltaSeconds * mixer_.SampleRate();
    const double whole = std::floor(pendingFrames_ + 1e-6);
    pendingFrames_ -= whole;
    for (auto left = static_cast<long long>(whole); left > 0; left -= ChunkFrames)
        mixer_.Advance(static_cast<int>(std::min<long long>(left, ChunkFrames)));
}

} // namespace engine
