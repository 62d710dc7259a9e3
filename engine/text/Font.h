#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;

namespace engine {

// A coverage bitmap of one glyph, rows top first, with the offset of its top-left corner from the
// pen position (x right, y up) in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> pixels;
};

// One face of a font file (a file and a face index, as fontconfig reports them). Shaping works in
// font units through HarfBuzz; rasterising goes through FreeType at the requested pixel size.
class Font {
public:
    struct Impl;

    Font(std::unique_ptr<Impl> impl);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Family() const;
    const std::string& Style() const;
    const std::string& Path() const;
    int FaceIndex() const;
    bool IsBold() const;
    // Bold drawn by thickening a regular face's outlines (no bold face was installed).
    bool IsSyntheticBold() const;

    // Whether this face's character map covers the code point (no fallback search).
    bool HasCharacter(char32_t codePoint) const;
    uint32_t GlyphIndex(char32_t codePoint) const;

    int UnitsPerEm() const;
    // Vertical metrics as fractions of the em: ascender above the baseline (positive), descender
    // below (negative), and the recommended extra gap between lines.
    float Ascender() const;
    float Descender() const;
    float LineGap() const;

    hb_font_t* HarfBuzzFont() const;
    // Unique over the process's faces, even after one is freed and another made where it was.
    uint64_t Serial() const { return serial; }
    bool Rasterise(uint32_t glyphIndex, int pixelSize, GlyphBitmap& out) const;

private:
    std::unique_ptr<Impl> impl;
    uint64_t serial;
};

} // namespace engine
