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
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    FcCharSet* charset = nullptr;
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.0f;
    mutable int currentPixelSize = 0;

    ~Impl();
};

} // namespace engine
