#include "engine/ui/GlyphTexture.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextBlock.h"

namespace engine {

namespace {
std::shared_ptr<Texture2D>& Holder() {
    static std::shared_ptr<Texture2D> texture;
    return texture;
}
} // namespace

void GlyphTexture::Sync() {
    GlyphAtlas& atlas = TextBlock::Atlas();
    auto& texture = Holder();
    // A new or resized texture takes every row; otherwise only the rows new glyphs went to.
    int first = atlas.DirtyRowBegin(), last = atlas.DirtyRowEnd();
    if (!texture) {
        texture = std::make_shared<Texture2D>(atlas.Width(), atlas.Height());
        texture->name = "GlyphAtlas";
        texture->wrapMode = TextureWrapMode::Clamp;
        first = 0;
        last = atlas.Height();
    } else if (!atlas.IsDirty()) {
        return;
    }
    if (texture->width() != atlas.Width() || texture->height() != atlas.Height()) {
        texture->Resize(atlas.Width(), atlas.Height());
        first = 0;
        last = atlas.Height();
    }
    std::vector<std::uint8_t>& pixels = texture->mutablePixels();
    const int w = atlas.Width(), h = atlas.Height();
    const std::vector<std::uint8_t>& coverage = atlas.Pixels();
    for (int row = std::max(first, 0); row < std::min(last, h); ++row) {
        // Atlas rows run top first, texture rows bottom first.
        const std::uint8_t* src = &coverage[static_cast<size_t>(row) * w];
        std::uint8_t* dst = &pixels[static_cast<size_t>(h - 1 - row) * w * 4];
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = 255;
            dst[x * 4 + 1] = 255;
            dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    texture->Apply();
    atlas.ClearDirty();
}

std::shared_ptr<Texture2D> GlyphTexture::Shared() {
    Sync();
    return Holder();
}

} // namespace engine
