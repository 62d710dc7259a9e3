/*
 * Translates between the SystemLanguage enum, its printable names and locale strings by searching
 * two constant tables. A locale loses its charset and modifier, is lowercased and is split at the
 * first separator. The language part alone then decides the answer, except for Chinese, where the
 * script or region picks the written form. Both lookups fall back to Unknown, so unlisted input
 * gives a value and not an error.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {

namespace {

struct Entry {
    SystemLanguage language;
    std::string_view name;
};

// A language added to the enum needs a row here, or its name comes out as "Unknown". Each language
// has one row, so the order of rows does not affect the result.
constexpr Entry kNames[] = {
    {SystemLanguage::Afrikaans, "Afrikaans"}, {SystemLanguage::Arabic, "Arabic"}, {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"}, {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"}, {SystemLanguage::Chinese, "Chinese"}, {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"}, {SystemLanguage::Dutch, "Dutch"}, {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"}, {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"}, {SystemLanguage::French, "French"}, {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"}, {SystemLanguage::Hebrew, "Hebrew"}, {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"}, {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"}, {SystemLanguage::Japanese, "Japanese"}, {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"}, {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"}, {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"}, {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"}, {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"}, {SystemLanguage::Swedish, "Swedish"}, {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"}, {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"}, {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"}, {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Unknown, "Unknown"},
};

// ISO 639-1 (and a few 639-2) codes of the listed languages.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"hi", SystemLanguage::Hindi},
};

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& e : kNames)
        if (e.language == language) return e.name;
    // Reached for a value without a row, such as an out-of-range integer cast to the enum.
    return "Unknown";
}

// "de_DE.UTF-8" is cut at the dot and lowercased to "de_de", which gives language "de" and rest
// "de". When neither "." nor "@" occurs the search returns npos, and substr then keeps the whole
// string.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // "ll[_-]RR[.charset][@modifier]"
    const std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
    const auto sep = s.find_first_of("_-");
    const std::string language = s.substr(0, sep);
    // The test for npos is needed: npos + 1 wraps to 0, so a bare "de" would otherwise repeat
    // itself as its own region.
    const std::string rest = sep == std::string::npos ? std::string{} : s.substr(sep + 1);
    // "zh" has no row in kCodes, so it must be settled before that search. "hant" may stand
    // anywhere in the rest ("zh-Hant-HK" leaves "hant-hk"), while a region counts only when it is
    // the whole rest ("zh_TW" leaves "tw").
    if (language == "zh") {
        // Traditional script by name or by the regions that write it.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo") {
            return SystemLanguage::ChineseTraditional;
        }
        // Bare "zh", "zh_CN" and "zh-Hans-HK" end here; the plain Chinese value is not produced
        // from a locale.
        return SystemLanguage::ChineseSimplified;
    }
    // Codes must match in full, so "fil" is not taken for "fi". The region plays no part: "pt-BR"
    // and "pt_PT" both give Portuguese.
    for (const auto& [code, lang] : kCodes)
        if (code == language) return lang;
    return SystemLanguage::Unknown;
}

}  // namespace engine
