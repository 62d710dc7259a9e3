/*
 * Decides for each position of a paragraph whether a line may start there. FindBreaks looks at
 * neighbouring characters and applies its tests in a fixed order: glyph clusters and marks,
 * spaces, the no-start and no-end sets, hyphens, and last the scripts that break anywhere. The
 * first test that applies settles the position, so an earlier one overrides a later one. Nothing
 * is remembered between calls; mark categories come from HarfBuzz's Unicode data, while the other
 * sets are written out here.
 */
#include "engine/text/LineBreaker.h"

#include <cstddef>

#include <hb.h>

namespace engine {

namespace {

// May not begin a line.
bool IsNoStart(char32_t c) {
    switch (c) {
    case U'!': case U'?': case U',': case U'.': case U':': case U';': case U')': case U']': case U'}':
    case U'%': case U'\u00BB': case U'\u2019': case U'\u201D':
    case U'\u3001': case U'\u3002': case U'\uFF0C': case U'\uFF0E': case U'\uFF01': case U'\uFF1F': case U'\uFF1A':
    case U'\uFF1B': case U'\u300D': case U'\u300F': case U'\uFF09': case U'\u3011': case U'\u3009': case U'\u300B':
    case U'\u3015': case U'\u30FB': case U'\u30FC': case U'\u3005':
    case U'\u3041': case U'\u3043': case U'\u3045': case U'\u3047': case U'\u3049': case U'\u3063': case U'\u3083':
    case U'\u3085': case U'\u3087': case U'\u308E': case U'\u30A1': case U'\u30A3': case U'\u30A5': case U'\u30A7':
    case U'\u30A9': case U'\u30C3': case U'\u30E3': case U'\u30E5': case U'\u30E7': case U'\u30EE': case U'\u30F5':
    case U'\u30F6':
    // Thai vowels and signs written after their consonant.
    case U'\u0E30': case U'\u0E32': case U'\u0E33': case U'\u0E45': case U'\u0E46': case U'\u0E2F':
        return true;
    default:
        return false;
    }
}

// May not end a line.
bool IsNoEnd(char32_t c) {
    switch (c) {
    case U'(': case U'[': case U'{': case U'\u00AB': case U'\u2018': case U'\u201C':
    case U'\u300C': case U'\u300E': case U'\uFF08': case U'\u3010': case U'\u3008': case U'\u300A': case U'\u3014':
    // Thai vowels written before their consonant.
    case U'\u0E40': case U'\u0E41': case U'\u0E42': case U'\u0E43': case U'\u0E44':
        return true;
    default:
        return false;
    }
}

// The no-break hyphen U+2011 is absent, so it gives no chance to break after it.
bool IsHyphen(char32_t c) { return c == U'-' || c == U'\u2010' || c == U'\u2013' || c == U'\u2014'; }

} // namespace

bool LineBreaker::IsBreakingSpace(char32_t c) {
    // The two ranges leave a gap at U+2007, the figure space, which like U+00A0 and U+202F must
    // not break. U+200B has no width but counts as a space because it marks a permitted break.
    return c == U' ' || c == U'\t' || c == U'\u1680' || (c >= U'\u2000' && c <= U'\u2006') ||
           (c >= U'\u2008' && c <= U'\u200A') || c == U'\u205F' || c == U'\u3000' || c == U'\u200B';
}

bool LineBreaker::IsBreakAnywhere(char32_t c) {
    // The ranges also take in punctuation such as U+3001, so this answer is only good after
    // IsNoStart and IsNoEnd have been asked.
    return (c >= 0x0E00 && c <= 0x0EFF)      // Thai, Lao
           || (c >= 0x1000 && c <= 0x109F)   // Myanmar
           || (c >= 0x1780 && c <= 0x17FF)   // Khmer
           || (c >= 0x2E80 && c <= 0x2FFF)   // CJK radicals
           || (c >= 0x3000 && c <= 0x31FF)   // CJK punctuation, kana, bopomofo, Hangul jamo
           || (c >= 0x3400 && c <= 0x4DBF)   // CJK extension A
           || (c >= 0x4E00 && c <= 0x9FFF)   // CJK ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)   // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)   // CJK compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)   // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

bool LineBreaker::IsCombining(char32_t c) {
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), static_cast<hb_codepoint_t>(c));
    // The zero-width joiner U+200D is a format character, not a mark, so the categories alone
    // would miss it.
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == U'\u200D' ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

void LineBreaker::FindBreaks(const char32_t* text, int length, const std::vector<uint8_t>& clusterStart,
                             std::vector<uint8_t>& breakBefore) {
    // Old contents are discarded. Entry 0 stays 0 because the loop starts at 1, so callers must
    // treat the paragraph start as a line start themselves. clusterStart needs at least length
    // entries, as it is indexed unchecked.
    breakBefore.assign(static_cast<std::size_t>(length), 0);
    for (int i = 1; i < length; ++i) {
        const char32_t cur = text[i];
        const char32_t prev = text[i - 1];
        // Skipping leaves the 0 from assign. The test on prev keeps the character after a joiner
        // attached, as in joined emoji.
        if (!clusterStart[static_cast<std::size_t>(i)] || IsCombining(cur) || prev == U'\u200D') continue;
        if (IsBreakingSpace(cur)) continue;  // spaces stay at the end of the line they follow
        bool allowed = false;
        // Comes before the no-start test, so in "a )" a line may begin with the bracket.
        if (IsBreakingSpace(prev)) {
            allowed = true;
        } else if (IsNoStart(cur) || IsNoEnd(prev)) {
            allowed = false;
        } else if (IsHyphen(prev)) {
            // "well-known" may break after the hyphen; a leading minus ("-5") may not.
            allowed = i >= 2 && !IsBreakingSpace(text[i - 2]) && !IsHyphen(text[i - 2]);
        } else if (IsBreakAnywhere(prev) || IsBreakAnywhere(cur)) {
            // One such character in the pair is enough: a Latin letter next to an ideograph may be
            // split from it, while two Latin letters reach no branch and stay together.
            allowed = true;
        }
        breakBefore[static_cast<std::size_t>(i)] = allowed ? 1 : 0;
    }
}

} // namespace engine
