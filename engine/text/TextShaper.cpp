/*
 * Splits paragraphs into runs of one direction, script and font, puts the runs in visual order,
 * and turns each into positioned glyphs. Levels come from FriBidi and glyphs from HarfBuzz;
 * Itemize needs the levels, and the runs it makes are what ReorderRuns and Shape take. Shape has
 * two routes: a run that fills its whole context may be answered from kept shapes, whole or joined
 * from two parts, while other runs are shaped with their neighbours in view. Both routes append
 * glyphs whose clusters are positions in the whole text. One HarfBuzz buffer serves both, so it is
 * cleared and set up again for each use.
 */
#include "engine/text/TextShaper.h"

#include "engine/text/Font.h"

#include <algorithm>
#include <limits>

#include <fribidi.h>
#include <hb.h>

namespace engine {

TextShaper::TextShaper() : buffer(hb_buffer_create()) {}
TextShaper::~TextShaper() { hb_buffer_destroy(buffer); }

// Returns the paragraph's base direction, 1 for right to left and 0 otherwise, and fills one level
// per character. Without the forced direction, the text's first strong letter decides.
int TextShaper::ResolveLevels(const char32_t* text, int length, bool rightToLeft, std::vector<int8_t>& levels) {
    if (length <= 0) {
        levels.clear();
        return rightToLeft ? 1 : 0;
    }
    // Filled in advance so that the quick return and the FriBidi failure below both leave usable
    // levels.
    levels.assign(static_cast<size_t>(length), rightToLeft ? 1 : 0);
    // Below Hebrew there is no right-to-left letter, no Arabic number and no embedding or
    // isolate control: such a paragraph, not forced right to left, is level 0 throughout.
    if (quickLeftToRight && !rightToLeft && std::all_of(text, text + length, [](char32_t c) { return c < 0x0590; })) return 0;
    std::vector<FriBidiCharType> types(static_cast<size_t>(length));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(length));
    std::vector<FriBidiLevel> resolved(static_cast<size_t>(length));
    // Both types are 32-bit code points, so the text is passed without conversion.
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text);
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    // Zero is FriBidi's sign of failure; the levels then stay uniform. On success, direction has
    // been replaced by the one that was found, which the last line reads.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, resolved.data()) == 0) {
        return rightToLeft ? 1 : 0;
    }
    for (int i = 0; i < length; ++i) levels[static_cast<size_t>(i)] = static_cast<int8_t>(resolved[static_cast<size_t>(i)]);
    return FRIBIDI_IS_RTL(direction) ? 1 : 0;
}

// Start and end are positions in the text, and levels and fonts are indexed the same way; the
// local scripts array counts from start. A run grows while level, script and font all stay the
// same.
void TextShaper::Itemize(const char32_t* text, int start, int end, const std::vector<int8_t>& levels,
                         const std::vector<const Font*>& fonts, std::vector<TextRun>& runs) {
    runs.clear();
    if (end <= start) return;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // Spaces, digits and marks take the script of the letters around them.
    static thread_local std::vector<hb_script_t> scripts;
    scripts.assign(static_cast<size_t>(end - start), HB_SCRIPT_INVALID);
    // The first pass hands each script forward, leaving shared characters at the very start
    // invalid. The second goes backward and gives those the script that follows. "12 ab" thus
    // becomes Latin throughout and needs one run, while "12" alone ends up as common.
    hb_script_t last = HB_SCRIPT_INVALID;
    for (int i = start; i < end; ++i) {
        hb_script_t s = hb_unicode_script(unicode, text[i]);
        if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) s = last;
        else last = s;
        scripts[static_cast<size_t>(i - start)] = s;
    }
    hb_script_t next = HB_SCRIPT_COMMON;
    for (int i = end - 1; i >= start; --i) {
        auto& s = scripts[static_cast<size_t>(i - start)];
        if (s == HB_SCRIPT_INVALID) s = next;
        else next = s;
    }
    for (int i = start; i < end; ++i) {
        const int level = levels[static_cast<size_t>(i)];
        const uint32_t script = static_cast<uint32_t>(scripts[static_cast<size_t>(i - start)]);
        const Font* font = fonts[static_cast<size_t>(i)];
        if (!runs.empty()) {
            TextRun& r = runs.back();
            if (r.level == level && r.script == script && r.font == font) {
                ++r.length;
                continue;
            }
        }
        runs.push_back(TextRun{i, 1, level, script, font});
    }
}

// Applies bidi rule L2 to whole runs. Characters inside a run are not touched, because HarfBuzz
// already returns a right-to-left run in visual order.
void TextShaper::ReorderRuns(std::vector<TextRun>& runs) {
    if (runs.empty()) return;
    int maxLevel = 0;
    int minLevel = 127;
    for (const auto& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        minLevel = std::min(minLevel, r.level);
    }
    // Reversal stops at the lowest odd level. When all runs are at level 0 this is 1, above the
    // maximum, so nothing moves.
    const int lowestOdd = (minLevel % 2 == 1) ? minLevel : minLevel + 1;
    // From the highest level down, each stretch at or above the level is reversed. Runs A to E
    // with levels 0, 1, 2, 1, 0 keep C in place at level 2, then B C D turns into D C B at level
    // 1, giving A D C B E.
    for (int level = maxLevel; level >= lowestOdd; --level) {
        size_t i = 0;
        while (i < runs.size()) {
            if (runs[i].level >= level) {
                size_t j = i;
                while (j < runs.size() && runs[j].level >= level) ++j;
                std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(j));
                i = j;
            } else {
                ++i;
            }
        }
    }
}

namespace {
// Pieces this short are kept for joining: the changing end of a text.
constexpr std::size_t kPieceLength = 4;

// A character that shapes on its own: no mark, joiner, control or unassigned code point.
bool StandsAlone(hb_unicode_funcs_t* unicode, char32_t c) {
    // Letters, digits, punctuation and ordinary spaces reach the default and count as standing
    // alone.
    switch (hb_unicode_general_category(unicode, c)) {
        case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
        case HB_UNICODE_GENERAL_CATEGORY_PRIVATE_USE:
        case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR: return false;
        default: return true;
    }
}

// Odd levels run right to left. The chosen cluster level keeps marks in clusters of their own
// instead of merging them into the base at the start, so a cluster value can serve as a character
// index.
void Prepare(hb_buffer_t* buffer, const TextRun& run) {
    hb_buffer_set_direction(buffer, (run.level % 2) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(run.script));
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
}
} // namespace

bool TextShaper::JoinableAt(std::u32string_view text, int at, const TextRun& run) {
    // Left to right, in scripts the default shaper handles, between two characters that stand
    // alone: clear of every rule that reaches across characters besides the font's own lookups,
    // which HarfBuzz's flags cover.
    if (run.level % 2 != 0 || at <= 0 || at >= static_cast<int>(text.size())) return false;
    // The common script covers pieces without letters, such as numbers. Scripts outside this list
    // may need shaping that looks across the split, so they are refused.
    const auto script = static_cast<hb_script_t>(run.script);
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_LATIN && script != HB_SCRIPT_GREEK &&
        script != HB_SCRIPT_CYRILLIC)
        return false;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // Both sides are checked: a split between "e" and a combining accent is refused because of the
    // accent on the right.
    return StandsAlone(unicode, text[static_cast<size_t>(at - 1)]) && StandsAlone(unicode, text[static_cast<size_t>(at)]);
}

// Shapes the text with nothing around it and stores the result free of place and size: clusters
// count from zero and distances stay unscaled. Emit can then reuse it at another position or font
// size.
void TextShaper::ShapeKept(std::u32string_view text, const TextRun& run, KeptShapes::Shaped& into) {
    hb_buffer_clear_contents(buffer);
    // HarfBuzz reports the concatenation flag only when asked, and joining kept parts depends on
    // it.
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
    const int n = static_cast<int>(text.size());
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), n, 0, n);
    Prepare(buffer, run);
    hb_shape(run.font->HarfBuzzFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // The font size is not part of the key, since the stored distances do not depend on it.
    into.key = KeptShapes::Key{run.font->Serial(), run.level, run.script, hb_language_get_default()};
    into.text.assign(text);
    into.glyphs.clear();
    into.monotone = true;
    for (unsigned g = 0; g < count; ++g) {
        KeptShapes::Glyph glyph;
        glyph.index = infos[g].codepoint;
        glyph.cluster = static_cast<int>(infos[g].cluster);
        glyph.xAdvance = positions[g].x_advance;
        glyph.xOffset = positions[g].x_offset;
        glyph.yOffset = positions[g].y_offset;
        // A kept shape may be cut as well as joined, so either flag marks the glyph as unsuitable.
        glyph.unsafeToConcat =
            (hb_glyph_info_get_glyph_flags(&infos[g]) & (HB_GLYPH_FLAG_UNSAFE_TO_BREAK | HB_GLYPH_FLAG_UNSAFE_TO_CONCAT)) != 0;
        // Right-to-left runs with more than one cluster give falling values and so clear this.
        if (g > 0 && glyph.cluster < into.glyphs.back().cluster) into.monotone = false;
        into.glyphs.push_back(glyph);
    }
    into.used = true;
}

void TextShaper::Emit(const KeptShapes::Shaped& shaped, int clusterEnd, int offset, const TextRun& run, float scale,
                      std::vector<ShapedGlyph>& out) {
    for (const KeptShapes::Glyph& g : shaped.glyphs) {
        // Stopping at the first cluster past the end requires rising clusters, which holds because
        // JoinableAt refuses right-to-left splits. The largest int as the end means the whole
        // shape. Clusters 0 to 4 with an end of 3 and offset 10 give 10, 11 and 12.
        if (g.cluster >= clusterEnd) break;
        ShapedGlyph glyph;
        glyph.glyphIndex = g.index;
        glyph.font = run.font;
        glyph.cluster = g.cluster + offset;
        glyph.xAdvance = static_cast<float>(g.xAdvance) * scale;
        glyph.xOffset = static_cast<float>(g.xOffset) * scale;
        glyph.yOffset = static_cast<float>(g.yOffset) * scale;
        glyph.level = run.level;
        out.push_back(glyph);
    }
}

// Appends to out without clearing it, so a caller can collect the runs of a line one after
// another. A run without font or length adds nothing.
void TextShaper::Shape(const char32_t* text, int contextStart, int contextEnd, const TextRun& run, float fontSize,
                       std::vector<ShapedGlyph>& out) {
    if (!run.font || run.length <= 0) return;
    // Converts font units to local units: at size 36 and 1000 units per em, an advance of 500
    // becomes 18.
    const float scale = fontSize / static_cast<float>(run.font->UnitsPerEm());
    // Kept shapes were made without surroundings, so they fit only a run with no neighbours in its
    // context.
    if (reuseKeptShapes && run.start == contextStart && run.start + run.length == contextEnd) {
        const std::u32string_view s(text + run.start, static_cast<size_t>(run.length));
        const KeptShapes::Key key{run.font->Serial(), run.level, run.script, hb_language_get_default()};
        std::size_t common = 0;
        const KeptShapes::Shaped* whole = kept.Closest(key, s, common);
        // Both lengths are compared because the kept text may be longer and merely begin with this
        // one.
        if (whole && common == s.size() && whole->text.size() == s.size()) {
            Emit(*whole, std::numeric_limits<int>::max(), run.start, run, scale, out);
            return;
        }
        int split = 0;
        if (whole) {
            // The limit of one less than the length leaves at least one character for the second
            // part. Each point JoinableAt refuses is followed by a search further left, and zero
            // means no usable split.
            split = KeptShapes::SafeSplit(*whole, static_cast<int>(std::min(common, s.size() - 1)));
            while (split > 0 && !JoinableAt(s, split, run)) split = KeptShapes::SafeSplit(*whole, split - 1);
        }
        // If "hello wor" is kept and "hello word" is wanted, nine characters agree. A split at 9
        // would take those from the kept shape and look up "d" as the piece.
        const KeptShapes::Shaped* piece = split > 0 ? kept.Piece(key, s.substr(static_cast<size_t>(split))) : nullptr;
        if (piece && KeptShapes::SafeStart(*piece)) {
            Emit(*whole, split, run.start, run, scale, out);
            // The piece's clusters count from its own beginning, so they are moved by the split as
            // well as the run's start.
            Emit(*piece, std::numeric_limits<int>::max(), run.start + split, run, scale, out);
            return;
        }
        // Shaped whole; a short end is kept too, for the next text that only changes there.
        if (split > 0 && !piece && s.size() - static_cast<size_t>(split) <= kPieceLength)
            ShapeKept(s.substr(static_cast<size_t>(split)), run, kept.NewPiece(key, s.substr(static_cast<size_t>(split))));
        // Stored under the full text, so a later request for the same text can match it exactly.
        KeptShapes::Shaped& fresh = kept.NewWhole();
        ShapeKept(s, run, fresh);
        Emit(fresh, std::numeric_limits<int>::max(), run.start, run, scale, out);
        return;
    }

    hb_buffer_clear_contents(buffer);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_DEFAULT);
    // The whole context goes in but only the run is shaped, so letters at its edges can take their
    // joining forms from neighbours outside it.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text + contextStart), contextEnd - contextStart,
                        static_cast<unsigned>(run.start - contextStart), run.length);
    Prepare(buffer, run);
    hb_shape(run.font->HarfBuzzFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph glyph;
        glyph.glyphIndex = infos[g].codepoint;
        glyph.font = run.font;
        // Cluster values count from the start of the context, not of the run. With a context at 20
        // and a run at 23, the first character has cluster 3 and becomes 23.
        glyph.cluster = static_cast<int>(infos[g].cluster) + contextStart;
        glyph.xAdvance = static_cast<float>(positions[g].x_advance) * scale;
        glyph.xOffset = static_cast<float>(positions[g].x_offset) * scale;
        glyph.yOffset = static_cast<float>(positions[g].y_offset) * scale;
        glyph.level = run.level;
        out.push_back(glyph);
    }
}

} // namespace engine
