/*
 * Turns family names and code points into loaded faces, using fontconfig to locate files and
 * HarfBuzz to open and measure them. A named request runs from GetFontAsset through FindFont,
 * Match and LoadMatch to LoadFace, while FallbackFor tries named families first and searches by
 * character last. Answers are kept in maps at several levels, and a family or character that was
 * not found is remembered as null, so fonts installed later are not noticed. The maps have no
 * lock, so one catalog must not be used from two threads at once.
 */
#include "engine/text/FontCatalog.h"

#include "engine/text/FontAsset.h"
#include "engine/text/FontImpl.h"

#include <atomic>
#include <cstring>
#include <future>
#include <strings.h>

namespace engine {

struct FontCatalog::Impl {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
};

namespace {

// Families tried for any character, after the character's own script family.
const char* const kKnownFamilies[] = {
    "Noto Sans",          "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans CJK SC",    "Noto Sans CJK JP",
    "Noto Sans CJK KR",   "Noto Sans Thai",   "Noto Sans Devanagari", "Noto Sans Symbols", "Noto Sans Symbols2",
    "DejaVu Sans",
};

// A font may list several family names, such as localised ones, so each value is compared,
// ignoring case, until fontconfig reports no more.
bool PatternHasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
    }
    return false;
}

// Takes the first value only and copies it, so the result outlives the pattern; a missing property
// gives an empty string.
std::string PatternString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch) return reinterpret_cast<const char*>(value);
    return {};
}

} // namespace

// The configuration is the catalog's own and is not made fontconfig's current one, so later
// fontconfig calls must be passed impl->config.
FontCatalog::FontCatalog() : impl(std::make_unique<Impl>()) {
    FT_Init_FreeType(&impl->library);
    impl->config = FcInitLoadConfigAndFonts();
}

// The order matters: fallbackCache holds raw pointers into the fonts, and each font carries the
// FreeType library handle. The catalog's references therefore go before the library is closed.
FontCatalog::~FontCatalog() {
    fallbackCache.clear();
    assets.clear();
    families.clear();
    faces.clear();
    if (impl->config) FcConfigDestroy(impl->config);
    if (impl->library) FT_Done_FreeType(impl->library);
}

namespace {

// The catalog made ahead, held by a global pointer from the moment it exists: it is never
// destroyed, like the shared one, and a run that exits without asking for it leaves it reachable.
std::atomic<FontCatalog*> g_prepared{nullptr};

std::future<void>& PendingShared() {
    static std::future<void> pending;  // its destruction at exit waits for the thread
    return pending;
}

}  // namespace

void FontCatalog::PrepareShared() {
    std::future<void>& pending = PendingShared();
    // The future stays valid until Shared() collects it, so a second call before then starts
    // nothing.
    if (pending.valid()) return;
    pending = std::async(std::launch::async, [] { g_prepared = new FontCatalog(); });
}

FontCatalog& FontCatalog::Shared() {
    // Never destroyed: fonts held by objects that die during exit must not outlive FreeType.
    static FontCatalog* shared = [] {
        // Runs once, on the first call. Without a pending build the catalog is made here;
        // otherwise get() waits for the thread, which stores g_prepared before it finishes, so the
        // load below sees the pointer.
        if (!PendingShared().valid()) return new FontCatalog();
        PendingShared().get();
        return g_prepared.load();
    }();
    return *shared;
}

std::shared_ptr<Font> FontCatalog::LoadFace(const std::string& file, int index, const std::string& family,
                                            const std::string& style, bool bold, bool syntheticBold, void* charset) {
    // The same face drawn plain and drawn thickened needs two Font objects, hence the suffix:
    // index 0 of a.ttf gives "a.ttf#0" and "a.ttf#0#synthetic". A face reached through a second
    // family name returns the first Font, with the family and style it was first loaded under.
    const std::string key = file + "#" + std::to_string(index) + (syntheticBold ? "#synthetic" : "");
    if (auto it = faces.find(key); it != faces.end()) return it->second;

    auto data = std::make_unique<Font::Impl>();
    data->family = family;
    data->style = style;
    data->path = file;
    data->faceIndex = index;
    data->bold = bold;
    data->syntheticBold = syntheticBold;
    data->library = impl->library;
    // A file that cannot be read, or has no such face, counts as not installed. FreeType opens
    // the face only when the font is first drawn or measured.
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    // HarfBuzz returns empty objects rather than null on failure, so the length and glyph count
    // are what reveal an unusable file. This failure is not stored in faces.
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    if (hb_blob_get_length(blob) == 0 || hb_face_get_glyph_count(hbFace) == 0) {
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        return nullptr;
    }
    data->hbFont = hb_font_create(hbFace);
    const int upem = static_cast<int>(hb_face_get_upem(hbFace));
    // With the scale equal to the em, HarfBuzz answers in font units, and dividing by upem gives
    // fractions: an ascender of 1069 at 1000 units per em becomes 1.069. If the font has no
    // horizontal extents, the defaults in Font::Impl stay.
    hb_font_set_scale(data->hbFont, upem, upem);
    // The font keeps its own reference to the face, and the face to the blob, so only the local
    // references end here.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(data->hbFont, &extents) && upem > 0) {
        data->ascender = static_cast<float>(extents.ascender) / upem;
        data->descender = static_cast<float>(extents.descender) / upem;
        data->lineGap = static_cast<float>(extents.line_gap) / upem;
    }
    // The charset belongs to the caller's pattern, which is destroyed soon after, so the font
    // takes its own reference.
    if (charset) data->charset = FcCharSetCopy(static_cast<FcCharSet*>(charset));
    auto font = std::make_shared<Font>(std::move(data));
    faces[key] = font;
    return font;
}

// Takes ownership of the request and destroys it; the caller must destroy the returned pattern
// when it is not null. Both substitutions have to run before FcFontMatch, as they apply the
// configured rules and fill in unset properties.
void* FontCatalog::Match(void* request) {
    auto* pattern = static_cast<FcPattern*>(request);
    FcConfigSubstitute(impl->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(impl->config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// Only reads the pattern, which stays the caller's to destroy. A missing index counts as 0 and a
// missing weight as regular. If bold is asked and the match has FC_WEIGHT_REGULAR, which is below
// FC_WEIGHT_DEMIBOLD, the face is thickened; a match at FC_WEIGHT_BOLD is used as it is.
std::shared_ptr<Font> FontCatalog::LoadMatch(void* matched, const std::string& family, bool bold) {
    auto* match = static_cast<FcPattern*>(matched);
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcCharSet* charset = nullptr;
    FcPatternGetCharSet(match, FC_CHARSET, 0, &charset);
    return LoadFace(PatternString(match, FC_FILE), index, family, PatternString(match, FC_STYLE), bold,
                    bold && weight < FC_WEIGHT_DEMIBOLD, charset);
}

std::shared_ptr<Font> FontCatalog::FindFont(const std::string& family, bool bold) {
    // The key keeps the caller's spelling, so two spellings that differ in case get separate
    // entries here but share one Font through faces.
    const std::string familyKey = family + (bold ? "#bold" : "#regular");
    if (auto it = families.find(familyKey); it != families.end()) return it->second;

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    auto* match = static_cast<FcPattern*>(Match(pattern));
    std::shared_ptr<Font> font;
    // fontconfig always answers with its nearest face; only the family asked for counts.
    if (match && PatternHasFamily(match, family)) font = LoadMatch(match, family, bold);
    if (match) FcPatternDestroy(match);
    families[familyKey] = font;
    return font;
}

// The asset keeps a raw pointer to this catalog for its fallback searches, so it must not be asked
// for fonts after the catalog is gone.
std::shared_ptr<FontAsset> FontCatalog::GetFontAsset(const std::string& family) {
    if (auto it = assets.find(family); it != assets.end()) return it->second;
    std::shared_ptr<FontAsset> asset;
    if (auto regular = FindFont(family, false)) {
        asset = std::make_shared<FontAsset>(family, regular, FindFont(family, true), this);
    }
    assets[family] = asset;
    return asset;
}

std::shared_ptr<FontAsset> FontCatalog::DefaultFontAsset() {
    if (auto asset = GetFontAsset("Noto Sans")) return asset;
    if (auto asset = GetFontAsset("DejaVu Sans")) return asset;
    // Whatever fontconfig picks for a plain sans request.
    if (assets.count("#default")) return assets["#default"];
    // Match destroys the parsed pattern. The family name is read from the answer, since any face
    // is acceptable here, and the null bold makes FontAsset use the regular face for both weights.
    auto* match = static_cast<FcPattern*>(Match(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))));
    std::shared_ptr<FontAsset> asset;
    if (match) {
        const std::string family = PatternString(match, FC_FAMILY);
        if (auto face = LoadMatch(match, family, false)) asset = std::make_shared<FontAsset>(family, face, nullptr, this);
        FcPatternDestroy(match);
    }
    assets["#default"] = asset;
    return asset;
}

std::shared_ptr<Font> FontCatalog::FindFontWithChar(char32_t codePoint, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(codePoint));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(impl->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The charset in the request only influences the order, so candidates are still checked one by
    // one. FcFalse keeps the list untrimmed, so faces that add no new coverage stay in it.
    FcFontSet* set = FcFontSort(impl->config, pattern, FcFalse, nullptr, &result);
    std::shared_ptr<Font> font;
    if (set) {
        for (int i = 0; i < set->nfont && !font; ++i) {
            FcPattern* candidate = set->fonts[i];
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
            if (!FcCharSetHasChar(charset, static_cast<FcChar32>(codePoint))) continue;
            // A candidate that does not load leaves font null, and the loop moves on to the next.
            // The candidate belongs to the set, so everything needed is copied before the set is
            // destroyed.
            font = LoadMatch(candidate, PatternString(candidate, FC_FAMILY), bold);
        }
        FcFontSetDestroy(set);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return font;
}

const Font* FontCatalog::FallbackFor(char32_t codePoint, bool bold) {
    // The low bit holds the weight: U+0041 gives 0x82 for regular and 0x83 for bold.
    const uint64_t key = (static_cast<uint64_t>(codePoint) << 1) | (bold ? 1u : 0u);
    if (auto it = fallbackCache.find(key); it != fallbackCache.end()) return it->second;

    const Font* found = nullptr;
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), codePoint);
    if (const char* family = FamilyForScript(script)) {
        auto font = FindFont(family, bold);
        // The raw pointer remains valid because faces holds a reference to the font until the
        // catalog is destroyed. An entry removed from faces would leave fallbackCache dangling.
        if (font && font->HasCharacter(codePoint)) found = font.get();
    }
    // The script's family can come up again here, which costs just a map lookup because FindFont
    // remembers its answer.
    for (const char* family : kKnownFamilies) {
        if (found) break;
        auto font = FindFont(family, bold);
        if (font && font->HasCharacter(codePoint)) found = font.get();
    }
    if (!found) {
        if (auto font = FindFontWithChar(codePoint, bold)) found = font.get();
    }
    fallbackCache[key] = found;
    return found;
}

// The script alone cannot tell Chinese from Japanese use of Han characters, so they all map to the
// SC family. A null result sends FallbackFor straight to its list of known families.
const char* FontCatalog::FamilyForScript(uint32_t hbScript) {
    switch (static_cast<hb_script_t>(hbScript)) {
    case HB_SCRIPT_ARABIC: return "Noto Sans Arabic";
    case HB_SCRIPT_HEBREW: return "Noto Sans Hebrew";
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_BOPOMOFO: return "Noto Sans CJK SC";
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA: return "Noto Sans CJK JP";
    case HB_SCRIPT_HANGUL: return "Noto Sans CJK KR";
    case HB_SCRIPT_THAI: return "Noto Sans Thai";
    case HB_SCRIPT_DEVANAGARI: return "Noto Sans Devanagari";
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_INHERITED: return "Noto Sans";
    default: return nullptr;
    }
}

// Codes are compared whole and in lower case, so a longer tag such as "ja-JP" gets the final
// default.
const char* FontCatalog::FamilyForLanguage(const std::string& code) {
    if (code == "ar" || code == "fa" || code == "ur") return "Noto Sans Arabic";
    if (code == "he") return "Noto Sans Hebrew";
    if (code == "ja") return "Noto Sans CJK JP";
    if (code == "ko") return "Noto Sans CJK KR";
    if (code == "zh") return "Noto Sans CJK SC";
    if (code == "th") return "Noto Sans Thai";
    if (code == "hi" || code == "mr" || code == "ne") return "Noto Sans Devanagari";
    return "Noto Sans";
}

} // namespace engine
