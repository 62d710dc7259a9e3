/*
 * Answers questions about one font face and renders its glyphs to bitmaps of one byte per pixel.
 * Font forwards to its Impl, which owns the FreeType, HarfBuzz and Fontconfig handles and opens
 * the font file when Face() first needs it. The face also carries a pixel size, which Rasterise
 * keeps between calls and tracks in currentPixelSize.
 */
#include "engine/text/Font.h"

#include "engine/text/FontImpl.h"

#include <atomic>
#include <cmath>

#include FT_OUTLINE_H

namespace engine {

Font::Impl::~Impl() {
    if (hbFont) hb_font_destroy(hbFont);
    if (charset) FcCharSetDestroy(charset);
    if (face) FT_Done_Face(face);
}

FT_Face Font::Impl::Face() const {
    // One try per font: a failed open is remembered as null, so callers must test for null.
    if (!faceTried) {
        faceTried = true;
        if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0) face = nullptr;
    }
    return face;
}

namespace {
uint64_t NextSerial() {
    static std::atomic<uint64_t> last{0};
    // Counts from 1, atomically, so fonts made at once on different threads get different serials.
    return ++last;
}
} // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl(std::move(impl)), serial(NextSerial()) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
Font::~Font() = default;

const std::string& Font::Family() const { return impl->family; }
const std::string& Font::Style() const { return impl->style; }
const std::string& Font::Path() const { return impl->path; }
int Font::FaceIndex() const { return impl->faceIndex; }
bool Font::IsBold() const { return impl->bold; }
bool Font::IsSyntheticBold() const { return impl->syntheticBold; }

bool Font::HasCharacter(char32_t codePoint) const {
    // The charset answers without opening the font file; failing that, glyph index 0 means the
    // character is missing.
    if (impl->charset) return FcCharSetHasChar(impl->charset, static_cast<FcChar32>(codePoint)) == FcTrue;
    FT_Face face = impl->Face();
    return face && FT_Get_Char_Index(face, codePoint) != 0;
}

uint32_t Font::GlyphIndex(char32_t codePoint) const {
    FT_Face face = impl->Face();
    return face ? FT_Get_Char_Index(face, codePoint) : 0;
}

int Font::UnitsPerEm() const {
    FT_Face face = impl->Face();
    // The fallback of 1000 keeps the result above zero when no face opens or it gives no em size.
    return face && face->units_per_EM > 0 ? face->units_per_EM : 1000;
}

float Font::Ascender() const { return impl->ascender; }
float Font::Descender() const { return impl->descender; }
float Font::LineGap() const { return impl->lineGap; }

hb_font_t* Font::HarfBuzzFont() const { return impl->hbFont; }

bool Font::Rasterise(uint32_t glyphIndex, int pixelSize, GlyphBitmap& out) const {
    FT_Face face = impl->Face();
    if (!face) return false;
    if (impl->currentPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        impl->currentPixelSize = pixelSize;
    }
    // Unhinted outlines keep the glyph shapes in step with HarfBuzz's unhinted advances.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (impl->syntheticBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The em height in 1/64 pixel, divided by 24: at 48 pixels that is 3072 / 24 = 128, or 2
        // pixels of extra weight.
        const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pitch = out.width;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int row = 0; row < out.height; ++row) {
        // Rows are copied one by one because the pitch may include padding; with a negative pitch
        // the bottom row comes first in memory.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(out.height - 1 - row) * (-bm.pitch);
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::copy(src, src + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(row) * out.width);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels a byte, highest bit first: x = 10 reads byte 1 with mask 0x20.
            for (int x = 0; x < out.width; ++x)
                out.pixels[static_cast<size_t>(row) * out.width + x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace engine
