#include "engine/text/TextShaper.h"

#include "engine/text/Font.h"

#include <algorithm>

#include <fribidi.h>
#include <hb.h>

namespace engine {

TextShaper::TextShaper() : buffer(hb_buffer_create()) {}
TextShaper::~TextShaper() { hb_buffer_destroy(buffer); }

int TextShaper::ResolveLevels(const char32_t* text, int length, bool rightToLeft, std::vector<int8_t>& levels) {
    if (length <= 0) {
        levels.clear();
        return rightToLeft ? 1 : 0;
    }
    levels.assign(static_cast<size_t>(length), rightToLeft ? 1 : 0);
    // Below Hebrew there is no right-to-left letter, no Arabic number and no embedding or
    // isolate control: such a paragraph, not forced right to left, is level 0 throughout.
    if (quickLeftToRight && !rightToLeft && std::all_of(text, text + length, [](char32_t c) { return c < 0x0590; })) return 0;
    std::vector<FriBidiCharType> types(static_cast<size_t>(length));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(length));
    std::vector<FriBidiLevel> resolved(static_cast<size_t>(length));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text);
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, resolved.data()) == 0) {
        return rightToLeft ? 1 : 0;
    }
    for (int i = 0; i < length; ++i) levels[static_cast<size_t>(i)] = static_cast<int8_t>(resolved[static_cast<size_t>(i)]);
    return FRIBIDI_IS_RTL(direction) ? 1 : 0;
}

void TextShaper::Itemize(const char32_t* text, int start, int end, const std::vector<int8_t>& levels,
                         const std::vector<const Font*>& fonts, std::vector<TextRun>& runs) {
    runs.clear();
    if (end <= start) return;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // Spaces, digits and marks take the script of the letters around them.
    std::vector<hb_script_t> scripts(static_cast<size_t>(end - start));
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

void TextShaper::ReorderRuns(std::vector<TextRun>& runs) {
    if (runs.empty()) return;
    int maxLevel = 0;
    int minLevel = 127;
    for (const auto& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        minLevel = std::min(minLevel, r.level);
    }
    const int lowestOdd = (minLevel % 2 == 1) ? minLevel : minLevel + 1;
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

void TextShaper::Shape(const char32_t* text, int contextStart, int contextEnd, const TextRun& run, float fontSize,
                       std::vector<ShapedGlyph>& out) {
    if (!run.font || run.length <= 0) return;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text + contextStart), contextEnd - contextStart,
                        static_cast<unsigned>(run.start - contextStart), run.length);
    hb_buffer_set_direction(buffer, (run.level % 2) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(run.script));
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_shape(run.font->HarfBuzzFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = fontSize / static_cast<float>(run.font->UnitsPerEm());
    for (unsigned g = 0; g < count; ++g) {
        ShapedGlyph glyph;
        glyph.glyphIndex = infos[g].codepoint;
        glyph.font = run.font;
        glyph.cluster = static_cast<int>(infos[g].cluster) + contextStart;
        glyph.xAdvance = static_cast<float>(positions[g].x_advance) * scale;
        glyph.xOffset = static_cast<float>(positions[g].x_offset) * scale;
        glyph.yOffset = static_cast<float>(positions[g].y_offset) * scale;
        glyph.level = run.level;
        out.push_back(glyph);
    }
}

} // namespace engine
