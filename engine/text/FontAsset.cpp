/*
 * Picks the face that draws a code point, starting from the asset's own regular or bold face and
 * widening to its fallback assets and then the catalog. The coverage queries, by contrast, ask the
 * regular face alone.
 */
#include "engine/text/FontAsset.h"

#include "engine/text/Font.h"
#include "engine/text/FontCatalog.h"
#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine {

// The bold initialiser falls back to this->regular because the parameter has been moved from by
// then, which relies on regular being declared before bold.
FontAsset::FontAsset(std::string name, std::shared_ptr<Font> regular, std::shared_ptr<Font> bold, FontCatalog* catalog)
    : name(std::move(name)), regular(std::move(regular)), bold(bold ? std::move(bold) : this->regular),
      catalog(catalog) {}

bool FontAsset::HasCharacter(char32_t codePoint) const { return regular->HasCharacter(codePoint); }

std::u32string FontAsset::MissingCharacters(std::string_view utf8) const {
    std::u32string missing;
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        if (!HasCharacter(cp) && missing.find(cp) == std::u32string::npos) missing.push_back(cp);
    }
    return missing;
}

bool FontAsset::CanRenderText(std::string_view utf8) const { return MissingCharacters(utf8).empty(); }

const Font& FontAsset::FontFor(char32_t codePoint, bool isBold) const {
    const Font& own = Face(isBold);
    if (own.HasCharacter(codePoint)) return own;
    for (const auto& fallback : fallbackFontAssets) {
        // Only the fallback's own faces are asked, not its fallback list, so assets that name each
        // other cannot loop.
        if (!fallback || fallback.get() == this) continue;
        const Font& face = fallback->Face(isBold);
        if (face.HasCharacter(codePoint)) return face;
    }
    if (catalog) {
        if (const Font* face = catalog->FallbackFor(codePoint, isBold)) return *face;
    }
    return own;
}

} // namespace engine
