/*
 * Stores texels as tightly packed RGBA8 and edits them on the CPU. Edits through SetPixel, Fill
 * and ReadPixels leave the version alone, so a back end learns of them through Apply, while Resize
 * raises it itself. Once released_ is set the pixel array is empty, which is why the per-pixel
 * methods test that flag before indexing.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// Clamps first so the cast cannot wrap, then rounds: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture2D::Texture2D(int width, int height) : Texture(width, height), pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba) : Texture(width, height), pixels_(std::move(rgba)) {
    // Pads short data with zeros and cuts long data, so pixel indexing stays within the array.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

Texture2D::Texture2D(int width, int height, TexelRows* rows) : Texture(width, height), released_(true), rows_(rows) {}

void Texture2D::OnUploaded() const {
    if (!releaseAfterUpload_ || released_) return;
    released_ = true;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width_ == 0 || height_ == 0 || released_) return Color(0, 0, 0, 0);
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || released_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
    const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy_n(px, 4, &pixels_[i]);
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // A texture fed by rows_ stays without a CPU copy; otherwise the old picture is dropped for
    // transparent black and becomes readable again.
    if (!rows_) {
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
        released_ = false;
    }
    Touch();
}

bool Texture2D::ReadPixels(const RenderTexture* source, int x, int y, int w, int h, int destX, int destY) {
    if (w <= 0 || h <= 0 || released_) return false;
    std::vector<std::uint8_t> rgba;
    if (!Graphics::backend().ReadPixels(source, x, y, w, h, rgba)) return false;
    // Clips to this texture texel by texel: with destX = -2, source columns 0 and 1 are skipped
    // and column 2 lands at x = 0.
    for (int row = 0; row < h; ++row) {
        const int ty = destY + row;
        if (ty < 0 || ty >= height_) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = destX + col;
            if (tx < 0 || tx >= width_) continue;
            std::copy_n(&rgba[(static_cast<std::size_t>(row) * w + col) * 4], 4, &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4]);
        }
    }
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const { return PngWriter::Encode(width_, height_, pixels_); }

}  // namespace engine
