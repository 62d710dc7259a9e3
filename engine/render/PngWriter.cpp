#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <zlib.h>

#include <cstdlib>

namespace {

// zlib at its fastest in place of the writer's own deflate, and rows left unfiltered: pictures
// are mostly flat colour, so the file stays small, and it is written several times faster.
unsigned char* CompressForPng(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS CompressForPng
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, const std::vector<std::uint8_t>& rgba) {
    static const bool unfiltered = [] {
        stbi_write_force_png_filter = 0;
        return true;
    }();
    (void)unfiltered;
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return out;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // The file's first row is the picture's top.
    std::vector<std::uint8_t> flipped(stride * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + stride * (height - 1 - y), stride, flipped.data() + stride * y);
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            const auto* p = static_cast<const std::uint8_t*>(data);
            v->insert(v->end(), p, p + size);
        },
        &out, width, height, 4, flipped.data(), static_cast<int>(stride));
    return out;
}

bool PngWriter::WriteFile(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    const auto bytes = Encode(width, height, rgba);
    if (bytes.empty()) return false;
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            f.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
