#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/GlyphAtlas.h"

namespace engine {

class Font;
class FontAsset;

// Finds the installed faces through fontconfig, by family name, and owns them, the FreeType
// library and the glyph atlas shared by every text. Families are named per script, since
// fontconfig's match by language alone picks faces without the script.
class FontCatalog {
public:
    FontCatalog();
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // The process-wide catalog (created on first use and kept until exit).
    static FontCatalog& Shared();
    // Starts making the shared catalog on another thread (fontconfig reads its configuration and
    // caches for some milliseconds), so that the program's other start-up work overlaps it;
    // Shared() then waits for it. Call from the thread that uses the catalog, before Shared().
    static void PrepareShared();

    // The installed face of exactly this family (regular or bold), or nullptr when the family is
    // not installed. A family without a bold face gives its regular face drawn thickened.
    std::shared_ptr<Font> FindFont(const std::string& family, bool bold = false);
    // A font asset of the family, cached by name; nullptr when the family is not installed.
    std::shared_ptr<FontAsset> GetFontAsset(const std::string& family);
    // "Noto Sans", or failing that the system's default sans face.
    std::shared_ptr<FontAsset> DefaultFontAsset();
    // The face that covers a code point, tried by its script's family, then the other known
    // families, then anything fontconfig knows; nullptr when no installed face has it.
    const Font* FallbackFor(char32_t codePoint, bool bold);

    // The family to use for a script (a HarfBuzz script tag) and for a two-letter language code.
    static const char* FamilyForScript(uint32_t hbScript);
    static const char* FamilyForLanguage(const std::string& languageCode);

    GlyphAtlas& Atlas() { return atlas; }

private:
    struct Impl;
    std::shared_ptr<Font> LoadFace(const std::string& file, int index, const std::string& family,
                                   const std::string& style, bool bold, bool syntheticBold, void* charset);
    std::shared_ptr<Font> FindFontWithChar(char32_t codePoint, bool bold);
    // fontconfig's best match for a request pattern (both fontconfig patterns), or null.
    void* Match(void* pattern);
    // Loads the face a fontconfig match names; bold asked of a regular face draws it thickened.
    std::shared_ptr<Font> LoadMatch(void* match, const std::string& family, bool bold);

    std::unique_ptr<Impl> impl;
    std::map<std::string, std::shared_ptr<Font>> faces;        // by file, index and bold mode
    std::map<std::string, std::shared_ptr<Font>> families;     // by family and weight
    std::map<std::string, std::shared_ptr<FontAsset>> assets;  // by family
    std::unordered_map<uint64_t, const Font*> fallbackCache;   // by code point and weight
    GlyphAtlas atlas;
};

} // namespace engine
