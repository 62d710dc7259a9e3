/*
 * Decodes a PNG or other image into tightly packed RGB bytes and reads boxes of it back. Load
 * fills the size and pixels that the other methods index, so it must succeed first; Mean is a
 * small box handed to MeanOf.
 */
#include "tests/scripts/Picture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <algorithm>

namespace testsupport {

bool Picture::Load(const std::filesystem::path& path) {
    int n = 0;
    // The final 3 forces three channels whatever the file holds, which the index arithmetic below
    // relies on; n receives the file's own count and goes unused.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    px.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
}

std::vector<unsigned char> Picture::Region(float x0, float y0, float x1, float y1) const {
    std::vector<unsigned char> out;
    // Right and bottom bounds are exclusive, and bytes go out row by row, so equal boxes of two
    // same-sized pictures can be compared directly.
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x)
            for (int k = 0; k < 3; ++k) out.push_back(px[(static_cast<std::size_t>(y) * w + x) * 3 + k]);
    return out;
}

std::array<float, 3> Picture::MeanOf(float x0, float y0, float x1, float y1) const {
    std::array<float, 3> sum{0, 0, 0};
    int count = 0;
    // Clamping keeps a box that crosses an edge, as Mean can produce, to pixels that exist.
    const int xa = std::max(0, static_cast<int>(x0 * w)), xb = std::min(w, static_cast<int>(x1 * w));
    const int ya = std::max(0, static_cast<int>(y0 * h)), yb = std::min(h, static_cast<int>(y1 * h));
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
            for (int k = 0; k < 3; ++k) sum[k] += p[k] / 255.0f;
            ++count;
        }
    // An empty box divides by 1 and yields black instead of NaN.
    for (float& v : sum) v /= static_cast<float>(count > 0 ? count : 1);
    return sum;
}

std::array<float, 3> Picture::Mean(float fx, float fy) const {
    const int cx = static_cast<int>(fx * w), cy = static_cast<int>(fy * h);
    return MeanOf(static_cast<float>(cx - 4) / w, static_cast<float>(cy - 4) / h, static_cast<float>(cx + 5) / w,
                  static_cast<float>(cy + 5) / h);
}

}  // namespace testsupport
