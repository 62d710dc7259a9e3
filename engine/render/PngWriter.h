#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// PNG encoding of RGBA8 pictures whose rows run bottom to top (the engine's texture order).
class PngWriter {
public:
    static std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp);
    // Writes through a temporary file and a rename, so a reader never sees half a picture.
    static bool WriteFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp);
};

}  // namespace engine
