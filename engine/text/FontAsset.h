#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class FontCatalog;

// What a text is given as its font: a family with its regular and bold faces, an optional list
// of fallback assets tried in order, and after those the catalog's per-script faces.
class FontAsset {
public:
    FontAsset(std::string name, std::shared_ptr<Font> regular, std::shared_ptr<Font> bold, FontCatalog* catalog);

    const std::string& Name() const { return name; }
    const Font& Regular() const { return *regular; }
    const Font& Bold() const { return *bold; }
    const Font& Face(bool isBold) const { return isBold ? *bold : *regular; }

    // Whether this asset's own face has a glyph for the code point (fallbacks are not searched).
    bool HasCharacter(char32_t codePoint) const;
    // Whether the own face covers every character of a UTF-8 text; control characters such as
    // line feeds are layout, not glyphs, and are not asked for.
    bool CanRenderText(std::string_view utf8) const;
    // The code points of the text that the own face lacks, each once, in order of appearance.
    std::u32string MissingCharacters(std::string_view utf8) const;

    // The face that draws a code point: own face, then the fallback assets, then the catalog's
    // faces for the character's script. The own face when nothing covers it (it draws .notdef).
    const Font& FontFor(char32_t codePoint, bool isBold) const;

    std::vector<std::shared_ptr<FontAsset>> fallbackFontAssets;

private:
    std::string name;
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    FontCatalog* catalog;
};

} // namespace engine
