#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

// Writes 16-bit PCM mono WAV files.
class WavWriter {
public:
    static bool Write(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
};

} // namespace audiogen
