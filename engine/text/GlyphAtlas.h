#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Font;

// One rasterised glyph in the atlas: its pixel rectangle and its bearing (offset of the
// bitmap's top-left corner from the pen position, y up), all in raster pixels.
struct AtlasGlyph {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
    glm::ivec2 bearing{0};
    bool IsEmpty() const { return size.x <= 0 || size.y <= 0; }
};

// A single-channel (coverage, A8) bitmap shared by all fonts and sizes. Glyphs are packed on
// shelves. When it is full it is cleared, grown up to a limit, and its generation changes: every
// text laid out against an older generation lays itself out again. A renderer uploads the pixels
// when IsDirty() and then calls ClearDirty().
class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 1024, int maxSize = 4096);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    uint8_t PixelAt(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool IsDirty() const { return dirty; }
    // The rows changed since the last ClearDirty(), [begin, end).
    int DirtyRowBegin() const { return dirtyBegin; }
    int DirtyRowEnd() const { return dirtyEnd; }
    void ClearDirty() {
        dirty = false;
        dirtyBegin = dirtyEnd = 0;
    }
    uint64_t Generation() const { return generation; }
    size_t GlyphCount() const { return glyphs.size(); }

    const AtlasGlyph* Find(const Font* font, uint32_t glyphIndex, int pixelSize) const;
    // Copies a coverage bitmap (rows of `pitch` bytes, top row first) into the atlas. Returns
    // nullptr when there is no room left; the caller then calls MakeRoom() and starts over.
    const AtlasGlyph* Add(const Font* font, uint32_t glyphIndex, int pixelSize, int bitmapWidth, int bitmapHeight,
                          int pitch, const uint8_t* bitmap, glm::ivec2 bearing);
    // Clears every glyph, doubling the size while below the limit; bumps the generation.
    void MakeRoom();

private:
    struct Key {
        const Font* font;
        uint32_t glyph;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.font);
            h ^= std::hash<uint64_t>()((static_cast<uint64_t>(k.glyph) << 20) ^ static_cast<uint64_t>(k.pixelSize)) +
                 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            return h;
        }
    };

    int width;
    int height;
    int maxSize;
    std::vector<uint8_t> pixels;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    bool dirty = true;
    int dirtyBegin = 0;
    int dirtyEnd = 0;
    uint64_t generation = 1;
    void MarkRows(int begin, int end);
};

} // namespace engine
