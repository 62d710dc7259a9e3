#pragma once

// Library-private: the FreeType, HarfBuzz and fontconfig handles behind a Font.

#include "engine/text/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace engine {

struct Font::Impl {
    std::string family;
    std::string style;
    std::string path;
    int faceIndex = 0;
    bool bold = false;
    bool syntheticBold = false;
    FT_Library library = nullptr;
    // Opened on first use: the catalog knows every language's faces, a session draws with few.
    mutable FT_Face face = nullptr;
    mutable bool faceTried = false;
    hb_font_t* hbFont = nullptr;
    FcCharSet* charset = nullptr;
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.0f;
    mutable int currentPixelSize = 0;

    // The FreeType face, opened the first time it is needed; null when it does not open.
    FT_Face Face() const;
    ~Impl();
};

} // namespace engine
