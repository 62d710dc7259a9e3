#include "engine/ui/GlyphTexture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextBlock.h"

namespace engine {

namespace {
std::shared_ptr<Texture2D>& Holder() {
    static std::shared_ptr<Texture2D> texture;
    return texture;
}
// White texels with the coverage as alpha. Glyphs first drawn in a run land in a frame of the
// run; written sixteen texels at a time as words, the rows' copy is done in vector registers.
void WhiteWithAlpha(const std::uint8_t* coverage, std::uint8_t* rgba, int count) {
    constexpr bool little = std::endian::native == std::endian::little;
    auto texel = [](std::uint8_t alpha) {
        return little ? 0x00FFFFFFu | (static_cast<std::uint32_t>(alpha) << 24) : 0xFFFFFF00u | alpha;
    };
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        std::uint32_t texels[16];
        for (int i = 0; i < 16; ++i) texels[i] = texel(coverage[x + i]);
        std::memcpy(rgba + static_cast<std::size_t>(x) * 4, texels, sizeof texels);
    }
    for (; x < count; ++x) {
        const std::uint32_t one = texel(coverage[x]);
        std::memcpy(rgba + static_cast<std::size_t>(x) * 4, &one, 4);
    }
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
        WhiteWithAlpha(src, dst, w);
    }
    texture->Apply();
    atlas.ClearDirty();
}

std::shared_ptr<Texture2D> GlyphTexture::Shared() {
    Sync();
    return Holder();
}

} // namespace engine
