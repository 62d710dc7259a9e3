#pragma once
#include <array>
#include <filesystem>
#include <vector>

namespace testsupport {

// A screenshot of the real program, read back as RGB, with the few colour reads the picture
// checks need. Positions are fractions of the size, from the top-left.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;

    bool Load(const std::filesystem::path& path);
    // The pixels of a box (left, top, right, bottom).
    std::vector<unsigned char> Region(float x0, float y0, float x1, float y1) const;
    // Mean colour, 0..1, of the 9 x 9 pixels around (fx, fy).
    std::array<float, 3> Mean(float fx, float fy) const;
    // Mean colour, 0..1, of a box (left, top, right, bottom).
    std::array<float, 3> MeanOf(float x0, float y0, float x1, float y1) const;
};

}  // namespace testsupport
