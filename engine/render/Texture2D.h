#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;
class TexelRows;

// A picture held on the CPU as RGBA8. Rows run bottom to top (pixel (0, 0) is the lower left),
// as texture coordinates do; PNG output turns it the right way up.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height);
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture without a CPU copy: `rows` writes its texels when a back end uploads them, and
    // must outlive the texture. Reads give transparent black, writes do nothing.
    Texture2D(int width, int height, TexelRows* rows);
    TexelRows* texelRows() const { return rows_; }

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Uploads the CPU pixels on next use.
    void Apply() { Touch(); }
    // Pictures only drawn, never read back: the CPU copy goes once the back end holds its own.
    void ReleasePixelsAfterUpload() { releaseAfterUpload_ = true; }
    // Called by a back end that has taken its copy of the pixels.
    void OnUploaded() const;
    // False once the CPU copy is gone: reads give transparent black, writes do nothing.
    bool isReadable() const { return !released_; }
    void Resize(int width, int height);

    // Copies the render texture's picture (or the screen's when `source` is null) at (x, y, w, h)
    // into this texture at (destX, destY). False when the back end cannot read it.
    bool ReadPixels(const RenderTexture* source, int x, int y, int w, int h, int destX = 0, int destY = 0);

    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    // Mutable: a back end drawing a const texture may let its CPU copy go.
    mutable std::vector<std::uint8_t> pixels_;
    bool releaseAfterUpload_ = false;
    mutable bool released_ = false;
    TexelRows* rows_ = nullptr;
};

}  // namespace engine
