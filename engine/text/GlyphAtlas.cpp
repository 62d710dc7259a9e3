/*
 * Packs glyph bitmaps left to right on shelves in one byte buffer and records which rows a
 * renderer must upload again. A caller tries Find, then Add, and on a null from Add calls MakeRoom
 * and repeats its work. MakeRoom empties the map, so glyph pointers and positions obtained earlier
 * are void from then on.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Empty pixels around each glyph, so that bilinear sampling never bleeds into a neighbour.
constexpr int kPadding = 1;
} // namespace

GlyphAtlas::GlyphAtlas(int width, int height, int maxSize)
    : width(width), height(height), maxSize(std::max({maxSize, width, height})),
      pixels(static_cast<size_t>(width) * height, 0), dirtyEnd(height) {}

void GlyphAtlas::MarkRows(int begin, int end) {
    // An empty range is replaced, not merged, since its zero begin would stretch the upload up to
    // row 0.
    if (!dirty || dirtyBegin >= dirtyEnd) {
        dirtyBegin = begin;
        dirtyEnd = end;
    } else {
        dirtyBegin = std::min(dirtyBegin, begin);
        dirtyEnd = std::max(dirtyEnd, end);
    }
    dirty = true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font* font, uint32_t glyphIndex, int pixelSize) const {
    auto it = glyphs.find(Key{font, glyphIndex, pixelSize});
    return it == glyphs.end() ? nullptr : &it->second;
}

const AtlasGlyph* GlyphAtlas::Add(const Font* font, uint32_t glyphIndex, int pixelSize, int bitmapWidth,
                                  int bitmapHeight, int pitch, const uint8_t* bitmap, glm::ivec2 bearing) {
    const Key key{font, glyphIndex, pixelSize};
    AtlasGlyph glyph;
    glyph.bearing = bearing;
    if (bitmapWidth <= 0 || bitmapHeight <= 0) {
        // A glyph without pixels, such as a space, is stored too, so Find succeeds next time and
        // no atlas space is used.
        return &(glyphs[key] = glyph);
    }
    const int w = bitmapWidth + 2 * kPadding;
    const int h = bitmapHeight + 2 * kPadding;
    if (w > width || h > height) return nullptr;
    // With a width of 1024 and shelfX at 1000, a glyph 30 wide needs 32 with padding and opens a
    // new shelf below the tallest glyph of the current one.
    if (shelfX + w > width) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > height) return nullptr;
    glyph.position = {shelfX + kPadding, shelfY + kPadding};
    glyph.size = {bitmapWidth, bitmapHeight};
    for (int row = 0; row < bitmapHeight; ++row) {
        // A negative pitch means the bottom row comes first in memory: with 3 rows and a pitch of
        // -8, the top row is read from offset 16.
        const uint8_t* src = pitch >= 0 ? bitmap + static_cast<ptrdiff_t>(row) * pitch
                                        : bitmap + static_cast<ptrdiff_t>(bitmapHeight - 1 - row) * (-pitch);
        std::memcpy(&pixels[static_cast<size_t>(glyph.position.y + row) * width + glyph.position.x], src,
                    static_cast<size_t>(bitmapWidth));
    }
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    MarkRows(glyph.position.y, glyph.position.y + bitmapHeight);
    return &(glyphs[key] = glyph);
}

void GlyphAtlas::MakeRoom() {
    // Each side doubles up to maxSize, for example 1024, 2048, 4096; at the limit the atlas is
    // only cleared.
    if (width < maxSize || height < maxSize) {
        width = std::min(width * 2, maxSize);
        height = std::min(height * 2, maxSize);
    }
    pixels.assign(static_cast<size_t>(width) * height, 0);
    glyphs.clear();
    shelfX = shelfY = shelfHeight = 0;
    dirty = true;
    dirtyBegin = 0;
    dirtyEnd = height;
    ++generation;
}

} // namespace engine
