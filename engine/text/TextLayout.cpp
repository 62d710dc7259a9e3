/*
 * Turns parsed text into character boxes, line records and one textured mesh. A pass first gives
 * each character a face, then takes the text paragraph by paragraph: bidi levels are resolved, the
 * paragraph is shaped once to measure it, lines are chosen from those widths, and each line is
 * placed horizontally. Vertical positions wait until the number of lines is known, so quads carry
 * y relative to their baseline until the mesh is written at the end. The member vectors are
 * scratch space that one step fills and the next reads, so the order of steps matters. A pass that
 * could not fit a glyph in the atlas is repeated from the start.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/FontAsset.h"
#include "engine/text/FontCatalog.h"
#include "engine/text/LineBreaker.h"
#include "engine/text/RichTextParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <hb.h>

namespace engine {

namespace {
// Serves as the width of a line that does not wrap, and as the starting value of minimum and
// maximum searches, where a value still infinite means nothing was found.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares the runs position by position, so equal runs in a different order count as different.
// LayOutLine relies on this to notice that reordering moved something.
bool SameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].level != b[i].level ||
            a[i].script != b[i].script || a[i].font != b[i].font)
            return false;
    }
    return true;
}
} // namespace

// Only a reference is kept, so the catalog has to outlive the layout.
TextLayout::TextLayout(FontCatalog& catalog) : catalog(catalog) {}

// Each attempt starts from an empty result, because texture coordinates taken before the atlas
// changed would no longer match it.
void TextLayout::Build(const ParsedText& parsed, const TextSettings& settings, TextInfo& info) {
    // A full atlas is cleared and grown; everything laid out so far is then laid out again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TryBuild(parsed, settings, info)) return;
        catalog.Atlas().MakeRoom();
    }
}

// Returns false if a glyph found no place in the atlas, yet still finishes the pass. Cases with
// nothing to lay out return true, since another attempt would not change them.
bool TextLayout::TryBuild(const ParsedText& parsed, const TextSettings& s, TextInfo& info) {
    info.Clear();
    // Clear empties the meshes but keeps their entries, so this adds the single mesh on first use
    // and later builds reuse its storage.
    if (info.meshInfo.empty()) info.meshInfo.resize(1);
    quads.clear();

    const std::u32string& text = parsed.text;
    const int n = static_cast<int>(text.size());
    innerLeft = s.rectMin.x + s.margins.left;
    innerRight = s.rectMin.x + s.rectSize.x - s.margins.right;
    const float innerTop = s.rectMin.y + s.rectSize.y - s.margins.top;
    const float innerBottom = s.rectMin.y + s.margins.bottom;
    // An inner width of zero or less turns wrapping off rather than putting one character on each
    // line. The infinite width also switches off justification in LayOutLine.
    maxWidth = (s.wordWrapping && innerRight - innerLeft > 0) ? innerRight - innerLeft : kInf;
    // A text without characters keeps these bounds: a point at the top-left corner inside the
    // margins.
    info.boundsMin = info.boundsMax = glm::vec2(innerLeft, innerTop);

    std::shared_ptr<FontAsset> assetHandle = s.font ? s.font : catalog.DefaultFontAsset();
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!assetHandle || n == 0 || !(s.fontSize > 0)) return true;
    const FontAsset& asset = *assetHandle;
    const Font& primary = asset.Regular();
    const float size = s.fontSize;
    // Line metrics come from the regular face alone, so fallback or bold characters do not change
    // the line spacing. The descender is negative below the baseline: with ascender 40, descender
    // -10, no gap and a lineSpacing of 5, baselines are 55 apart.
    ascender = primary.Ascender() * size;
    descender = primary.Descender() * size;
    const float lineAdvance = ascender - descender + primary.LineGap() * size + s.lineSpacing;
    // Glyphs are rasterised at whole pixel sizes, and unitsPerPixel undoes the rounding. Size 12.5
    // at one pixel per unit gives 13 pixels and about 0.96 units per pixel, so the drawn size is
    // still 12.5.
    pixelSize = std::max(1, static_cast<int>(std::lround(size * std::max(s.pixelsPerUnit, 0.01f))));
    unitsPerPixel = size / static_cast<float>(pixelSize);

    info.characterCount = n;
    info.characterInfo.resize(static_cast<size_t>(n));
    info.linkInfo = parsed.links;
    info.linkCount = static_cast<int>(parsed.links.size());
    for (int i = 0; i < n; ++i) {
        CharacterInfo& ci = info.characterInfo[static_cast<size_t>(i)];
        const CharacterStyle& style = parsed.styles[static_cast<size_t>(i)];
        ci.character = text[static_cast<size_t>(i)];
        ci.index = i;
        ci.isBold = style.bold;
        ci.linkIndex = style.linkIndex;
        // A styled character replaces the RGB of the base colour but multiplies its alpha, so
        // fading the whole text also fades coloured parts: 0.5 in both gives 0.25.
        ci.color = style.hasColor ? glm::vec4(glm::vec3(style.color), style.color.a * s.color.a) : s.color;
    }

    // The face of each character: marks stay with their base, spaces and digits with the face
    // around them when it has them, everything else as the asset's fallback chain decides.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    // Filled from front to back, because a character may copy the face chosen for the one before
    // it.
    fonts.assign(static_cast<size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const char32_t cp = text[static_cast<size_t>(i)];
        const bool bold = parsed.styles[static_cast<size_t>(i)].bold;
        // A face is not carried over a line feed or a change of boldness, so the first character
        // after either is looked up afresh.
        const bool hasPrevious = i > 0 && text[static_cast<size_t>(i - 1)] != U'\n' &&
                                 parsed.styles[static_cast<size_t>(i - 1)].bold == bold;
        const Font* font = nullptr;
        // Control characters, the line feed among them, take the asset's own face without a search
        // through the fallbacks.
        if (cp < 0x20) {
            font = &asset.Face(bold);
        } else if (hasPrevious && (LineBreaker::IsCombining(cp) || cp == U'\u200C')) {
            font = fonts[static_cast<size_t>(i - 1)];
        } else if (hasPrevious) {
            // Characters shared between scripts, such as digits and spaces, stay in the previous
            // face if it has them. This keeps a number after a fallback letter in the same run
            // instead of splitting it.
            const hb_script_t script = hb_unicode_script(unicode, cp);
            if ((script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED) &&
                fonts[static_cast<size_t>(i - 1)]->HasCharacter(cp))
                font = fonts[static_cast<size_t>(i - 1)];
        }
        fonts[static_cast<size_t>(i)] = font ? font : &asset.FontFor(cp, bold);
    }

    bool ok = true;
    levels.assign(static_cast<size_t>(n), 0);
    int lineNumber = 0;
    int p = 0;
    // One round per paragraph, without its line feed. A text ending in a line feed gets a further
    // empty paragraph: "ab" plus a line feed has n = 3, so the second round starts with p = e = 3
    // and adds an empty line.
    while (true) {
        int e = p;
        while (e < n && text[static_cast<size_t>(e)] != U'\n') ++e;
        const int plen = e - p;
        const char32_t* para = text.data() + p;
        const int base = TextShaper::ResolveLevels(para, plen, s.isRightToLeftText, paragraphLevels);
        // Levels are copied to text-wide positions, since Itemize and LayOutLine index by position
        // in the whole text.
        std::copy(paragraphLevels.begin(), paragraphLevels.end(), levels.begin() + p);
        if (lineNumber == 0) info.isRightToLeft = base == 1;

        // Widths of the characters in logical order, for breaking.
        advances.assign(static_cast<size_t>(plen), 0.0f);
        clusterStart.assign(static_cast<size_t>(plen), 0);
        TextShaper::Itemize(text.data(), p, e, levels, fonts, paragraphRuns);
        paragraphGlyphs.clear();
        for (const TextRun& run : paragraphRuns) shaper.Shape(text.data(), p, e, run, size, paragraphGlyphs);
        paragraphStart = p;
        paragraphEnd = e;
        // Several glyphs of one cluster add up on its first character, while the later characters
        // of a ligature keep zero width and no start mark. A three-letter ligature 20 wide gives
        // advances 20, 0, 0 and starts 1, 0, 0.
        for (const ShapedGlyph& g : paragraphGlyphs) {
            advances[static_cast<size_t>(g.cluster - p)] += g.xAdvance;
            clusterStart[static_cast<size_t>(g.cluster - p)] = 1;
        }
        LineBreaker::FindBreaks(para, plen, clusterStart, breakBefore);

        lines.clear();
        // An empty paragraph still needs a line, both for its height and for the line feed that is
        // attached to it below.
        if (plen == 0) lines.push_back({0, 0});
        int i = 0;
        // Greedy breaking. With width 50, advances of 10 and "aaa bbb", the second b would reach
        // 60, so the line ends at the break before the first b and holds "aaa " with its space.
        while (i < plen) {
            const int ls = i;
            int le = plen;
            float x = 0;
            int lastBreak = -1;
            for (int j = ls; j < plen; ++j) {
                const char32_t c = para[j];
                // Spaces add to the width but cannot overflow the line themselves, so those at its
                // end hang past the edge instead of starting the next line.
                if (LineBreaker::IsBreakingSpace(c)) {
                    x += advances[static_cast<size_t>(j)];
                    continue;
                }
                // Noted before the overflow test, so a break directly before the character that
                // does not fit can still be used.
                if (j > ls && breakBefore[static_cast<size_t>(j)]) lastBreak = j;
                if (j > ls && x + advances[static_cast<size_t>(j)] > maxWidth) {
                    if (lastBreak > ls) {
                        le = lastBreak;
                    } else {
                        // One word wider than the line: break it between glyph clusters.
                        int k = j;
                        while (k > ls && (!clusterStart[static_cast<size_t>(k)] || LineBreaker::IsCombining(para[k]))) --k;
                        // No cluster boundary lies between the line start and j, so the line takes
                        // the whole first cluster even though it is too wide. This keeps le above
                        // ls, without which the outer loop would not advance.
                        if (k <= ls) {
                            k = j + 1;
                            while (k < plen && (!clusterStart[static_cast<size_t>(k)] || LineBreaker::IsCombining(para[k]))) ++k;
                        }
                        le = k;
                    }
                    break;
                }
                x += advances[static_cast<size_t>(j)];
            }
            lines.push_back({ls, le});
            i = le;
        }

        // Ranges are relative to the paragraph and become text positions here. The results are
        // combined with &=, which does not short-circuit, so later lines are laid out even after
        // one has failed.
        for (size_t l = 0; l < lines.size(); ++l) {
            ok &= LayOutLine(text.data(), p, p + lines[l].start, p + lines[l].end, base, l + 1 == lines.size(),
                             lineNumber, s, info);
            ++lineNumber;
        }
        // Must follow LayOutLine, which appended the line record changed here. On an empty line
        // the last index moves from one before the first to the first itself.
        if (e < n) {
            // The line feed belongs to the line it ends and sits at that line's end.
            LineInfo& li = info.lineInfo.back();
            li.lastCharacterIndex = e;
            ++li.characterCount;
            CharacterInfo& ci = info.characterInfo[static_cast<size_t>(e)];
            ci.lineNumber = lineNumber - 1;
            ci.bidiLevel = base;
            // The end of a line is its left edge in a right-to-left paragraph and its right edge
            // otherwise.
            const float x = base == 1 ? li.lineExtentsMin.x : li.lineExtentsMax.x;
            ci.bottomLeft.x = ci.topLeft.x = ci.topRight.x = ci.bottomRight.x = x;
            ci.xAdvance = 0;
        }
        if (e >= n) break;
        p = e + 1;
    }

    // Vertical placement of the lines.
    const int lineCount = static_cast<int>(info.lineInfo.size());
    info.lineCount = lineCount;
    // One full line height plus an advance for each further line. With ascender 40, descender -10,
    // advance 55 and three lines the block is 160 high; centred between 0 and 200, the first
    // baseline is 100 + 80 - 40 = 140, leaving 20 above and below.
    const float blockHeight = ascender - descender + static_cast<float>(lineCount - 1) * lineAdvance;
    float firstBaseline = innerTop - ascender;
    if (s.verticalAlignment == VerticalAlignment::Middle)
        firstBaseline = (innerTop + innerBottom) * 0.5f + blockHeight * 0.5f - ascender;
    else if (s.verticalAlignment == VerticalAlignment::Bottom)
        firstBaseline = innerBottom + blockHeight - ascender;
    for (int l = 0; l < lineCount; ++l) {
        LineInfo& li = info.lineInfo[static_cast<size_t>(l)];
        li.baseline = firstBaseline - static_cast<float>(l) * lineAdvance;
        li.ascender = li.baseline + ascender;
        li.descender = li.baseline + descender;
        li.lineExtentsMin.y = li.descender;
        li.lineExtentsMax.y = li.ascender;
    }
    // The text has at least one character here, so the infinities are replaced. The x values and
    // line numbers must already be set by the paragraph loop.
    glm::vec2 bmin(kInf), bmax(-kInf);
    for (CharacterInfo& ci : info.characterInfo) {
        const LineInfo& li = info.lineInfo[static_cast<size_t>(ci.lineNumber)];
        ci.baseLine = li.baseline;
        ci.ascender = li.ascender;
        ci.descender = li.descender;
        ci.bottomLeft.y = ci.bottomRight.y = li.descender;
        ci.topLeft.y = ci.topRight.y = li.ascender;
        bmin = glm::min(bmin, glm::vec2(ci.bottomLeft));
        bmax = glm::max(bmax, glm::vec2(ci.topRight));
    }
    info.boundsMin = bmin;
    info.boundsMax = bmax;

    // Quads, grouped by the character that holds them, in logical order (left-to-right lines
    // make them so already).
    const auto byOwner = [](const Quad& a, const Quad& b) { return a.owner < b.owner; };
    // A character records just its first vertex and a quad count, so its quads have to be
    // adjacent. Right-to-left lines emit them in visual order and need sorting; a stable sort
    // keeps the glyph order within a character.
    if (!std::is_sorted(quads.begin(), quads.end(), byOwner)) std::stable_sort(quads.begin(), quads.end(), byOwner);
    MeshInfo& mesh = info.meshInfo[0];
    mesh.vertices.reserve(quads.size() * 4);
    mesh.uvs.reserve(quads.size() * 4);
    mesh.colors.reserve(quads.size() * 4);
    mesh.indices.reserve(quads.size() * 6);
    for (const Quad& q : quads) {
        CharacterInfo& ci = info.characterInfo[static_cast<size_t>(q.owner)];
        if (ci.quadCount == 0) {
            ci.vertexIndex = mesh.vertexCount;
            ci.materialReferenceIndex = 0;
            ci.isVisible = true;
        }
        ++ci.quadCount;
        // Quads were stored relative to the baseline, which is known only now that the lines have
        // been placed vertically.
        const float baseline = info.lineInfo[static_cast<size_t>(q.line)].baseline;
        const uint32_t v = static_cast<uint32_t>(mesh.vertexCount);
        mesh.vertices.emplace_back(q.min.x, baseline + q.min.y, 0.0f);
        mesh.vertices.emplace_back(q.min.x, baseline + q.max.y, 0.0f);
        mesh.vertices.emplace_back(q.max.x, baseline + q.max.y, 0.0f);
        mesh.vertices.emplace_back(q.max.x, baseline + q.min.y, 0.0f);
        // Texture v grows downward while y grows upward, so the bottom vertices take uvMax.y and
        // the top ones uvMin.y.
        mesh.uvs.emplace_back(q.uvMin.x, q.uvMax.y);
        mesh.uvs.emplace_back(q.uvMin.x, q.uvMin.y);
        mesh.uvs.emplace_back(q.uvMax.x, q.uvMin.y);
        mesh.uvs.emplace_back(q.uvMax.x, q.uvMax.y);
        for (int k = 0; k < 4; ++k) mesh.colors.push_back(ci.color);
        // Both triangles wind clockwise with y up. The second quad starts at v = 4 and gives 4, 5,
        // 6 and 6, 7, 4.
        for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.indices.push_back(v + k);
        mesh.vertexCount += 4;
    }
    // Runs after the quads, which set isVisible. An empty line has its last index below its first
    // and is skipped by the inner loop.
    for (LineInfo& li : info.lineInfo) {
        for (int c = li.firstCharacterIndex; c <= li.lastCharacterIndex; ++c)
            if (info.characterInfo[static_cast<size_t>(c)].isVisible) ++li.visibleCharacterCount;
    }
    return ok;
}

// Places one line horizontally: orders and shapes its runs, stretches and aligns them, then emits
// quads and character boxes. Heights are left to TryBuild. Returns false if the atlas had no room
// for a glyph.
bool TextLayout::LayOutLine(const char32_t* text, int /*paraStart*/, int ls, int le, int base, bool lastOfParagraph,
                            int lineNumber, const TextSettings& s, TextInfo& info) {
    // Spaces at the end of a line take the paragraph's direction (rule L1).
    int trailStart = le;
    // Besides resetting levels, this finds where the ink ends: "ab" with two spaces after it gives
    // trailStart = ls + 2. Later steps use that to leave the spaces out of width and alignment.
    while (trailStart > ls && LineBreaker::IsBreakingSpace(text[trailStart - 1])) {
        --trailStart;
        levels[static_cast<size_t>(trailStart)] = static_cast<int8_t>(base);
    }
    TextShaper::Itemize(text, ls, le, levels, fonts, runs);
    TextShaper::ReorderRuns(runs);
    // Shaping depends only on the text, the context range, the runs and the size: the same inputs
    // as the paragraph's give the same glyphs.
    if (reuseParagraphShaping && ls == paragraphStart && le == paragraphEnd && SameRuns(runs, paragraphRuns)) {
        // The paragraph's runs are in logical order and this line's in visual order, so equality
        // also shows that reordering changed nothing and the glyph order fits.
        glyphs = paragraphGlyphs;
    } else {
        glyphs.clear();
        // The line is its own shaping context, so letters do not join or form ligatures with those
        // beyond the break.
        for (const TextRun& run : runs) shaper.Shape(text, ls, le, run, s.fontSize, glyphs);
    }

    const size_t count = glyphs.size();
    glyphX.resize(count);
    glyphExtra.assign(count, 0.0f);
    float pen = 0;
    for (size_t g = 0; g < count; ++g) {
        glyphX[g] = pen;
        pen += glyphs[g].xAdvance;
    }
    // Tested per glyph rather than by cutting off the tail, because in a right-to-left line the
    // trailing spaces come first in visual order.
    auto isInk = [&](size_t g) { return glyphs[g].cluster < trailStart; };
    auto inkExtent = [&](float& lo, float& hi) {
        lo = kInf;
        hi = -kInf;
        for (size_t g = 0; g < count; ++g) {
            if (!isInk(g)) continue;
            lo = std::min(lo, glyphX[g]);
            hi = std::max(hi, glyphX[g] + glyphs[g].xAdvance + glyphExtra[g]);
        }
        // A line with no ink, empty or made of spaces, gets a zero extent instead of infinities,
        // which would spoil the alignment below.
        if (lo > hi) lo = hi = 0;
    };
    float inkMin = 0, inkMax = 0;
    inkExtent(inkMin, inkMax);

    // Justified lines (all but a paragraph's last) stretch their word gaps, or for scripts without
    // spaces the gaps between glyph clusters, to the full width.
    if (s.horizontalAlignment == HorizontalAlignment::Justified && !lastOfParagraph && std::isfinite(maxWidth) &&
        inkMax - inkMin < maxWidth) {
        const float extra = maxWidth - (inkMax - inkMin);
        int spaces = 0;
        for (size_t g = 0; g < count; ++g)
            if (isInk(g) && LineBreaker::IsBreakingSpace(text[glyphs[g].cluster])) ++spaces;
        if (spaces > 0) {
            // With 30 to spare and three spaces, each space grows by 10 and the words after them
            // move by 10, 20 and 30.
            const float per = extra / static_cast<float>(spaces);
            float shift = 0;
            for (size_t g = 0; g < count; ++g) {
                glyphX[g] += shift;
                if (isInk(g) && LineBreaker::IsBreakingSpace(text[glyphs[g].cluster])) {
                    // The space's own box takes the added width, so neighbouring boxes still
                    // touch.
                    glyphExtra[g] = per;
                    shift += per;
                }
            }
        } else {
            int gaps = 0;
            for (size_t g = 1; g < count; ++g)
                if (isInk(g) && isInk(g - 1) && glyphs[g].cluster != glyphs[g - 1].cluster) ++gaps;
            if (gaps > 0) {
                // Glyphs of one cluster move together, so marks stay on their base. Here the gaps
                // stay outside the boxes, as glyphExtra is not set.
                const float per = extra / static_cast<float>(gaps);
                float shift = 0;
                for (size_t g = 0; g < count; ++g) {
                    if (g > 0 && isInk(g) && isInk(g - 1) && glyphs[g].cluster != glyphs[g - 1].cluster) shift += per;
                    glyphX[g] += shift;
                }
            }
        }
        // Alignment below works from the ink extent, so it is measured again after stretching.
        inkExtent(inkMin, inkMax);
    }

    HorizontalAlignment align = s.horizontalAlignment;
    // A line that was not stretched, such as a paragraph's last, rests on the side where its
    // paragraph starts.
    if (align == HorizontalAlignment::Justified) align = base == 1 ? HorizontalAlignment::Right : HorizontalAlignment::Left;
    // Aligning by ink keeps trailing spaces from shifting the text. For an inner range of 0 to 200
    // and ink from 0 to 120, the offset is 0 for left, 40 for centre and 80 for right.
    float offset = innerLeft - inkMin;
    if (align == HorizontalAlignment::Right) offset = innerRight - inkMax;
    else if (align == HorizontalAlignment::Center) offset = (innerLeft + innerRight) * 0.5f - (inkMin + inkMax) * 0.5f;

    // Glyph quads and the boxes of the clusters.
    const int span = le - ls;
    // An entry left infinite marks a character that no glyph names as its cluster, which the box
    // loop below depends on.
    cMin.assign(static_cast<size_t>(span), kInf);
    cMax.assign(static_cast<size_t>(span), -kInf);
    GlyphAtlas& atlas = catalog.Atlas();
    static GlyphBitmap bitmap;
    bool ok = true;
    for (size_t g = 0; g < count; ++g) {
        const ShapedGlyph& sg = glyphs[g];
        const int local = sg.cluster - ls;
        const float x0 = offset + glyphX[g];
        cMin[static_cast<size_t>(local)] = std::min(cMin[static_cast<size_t>(local)], x0);
        cMax[static_cast<size_t>(local)] = std::max(cMax[static_cast<size_t>(local)], x0 + sg.xAdvance + glyphExtra[g]);
        CharacterInfo& owner = info.characterInfo[static_cast<size_t>(sg.cluster)];
        // The first glyph in visual order gives the character its font and index; further glyphs
        // of the cluster leave them alone.
        if (!owner.font) {
            owner.font = sg.font;
            owner.glyphIndex = sg.glyphIndex;
        }
        // Rasterising happens only on a miss. A glyph that cannot be rasterised is added with zero
        // size, which keeps that case apart from a full atlas.
        const AtlasGlyph* ag = atlas.Find(sg.font, sg.glyphIndex, pixelSize);
        if (!ag) {
            if (sg.font->Rasterise(sg.glyphIndex, pixelSize, bitmap))
                ag = atlas.Add(sg.font, sg.glyphIndex, pixelSize, bitmap.width, bitmap.height, bitmap.pitch,
                               bitmap.pixels.data(), {bitmap.left, bitmap.top});
            else
                ag = atlas.Add(sg.font, sg.glyphIndex, pixelSize, 0, 0, 0, nullptr, {0, 0});
        }
        // The rest of the line still goes through, so boxes and line data are complete even in a
        // failed pass.
        if (!ag) {
            ok = false;
            continue;
        }
        // A glyph without pixels, such as a space, has already widened its box above but gets no
        // quad, so its character stays invisible.
        if (ag->IsEmpty()) continue;
        Quad q;
        q.owner = sg.cluster;
        q.line = lineNumber;
        q.glyphIndex = sg.glyphIndex;
        q.min.x = x0 + sg.xOffset + static_cast<float>(ag->bearing.x) * unitsPerPixel;
        q.max.x = q.min.x + static_cast<float>(ag->size.x) * unitsPerPixel;
        // The bearing gives the top edge above the baseline in pixels. With bearing 30, height 32
        // and 0.5 units per pixel, the quad runs from -1 to 15.
        q.max.y = sg.yOffset + static_cast<float>(ag->bearing.y) * unitsPerPixel;
        q.min.y = q.max.y - static_cast<float>(ag->size.y) * unitsPerPixel;
        const glm::vec2 atlasSize(static_cast<float>(atlas.Width()), static_cast<float>(atlas.Height()));
        // Divided by the present atlas size, so these values hold only while the atlas keeps its
        // size and positions.
        q.uvMin = glm::vec2(ag->position) / atlasSize;
        q.uvMax = glm::vec2(ag->position + ag->size) / atlasSize;
        quads.push_back(q);
    }

    // Character boxes: the characters of one cluster (a ligature) share its box in equal parts.
    int j = 0;
    while (j < span) {
        if (!std::isfinite(cMin[static_cast<size_t>(j)])) {
            // Not the start of a cluster (can only happen for a mark at a line start): zero width.
            CharacterInfo& ci = info.characterInfo[static_cast<size_t>(ls + j)];
            ci.lineNumber = lineNumber;
            ci.bidiLevel = levels[static_cast<size_t>(ls + j)];
            ci.bottomLeft.x = ci.topLeft.x = ci.topRight.x = ci.bottomRight.x = offset;
            ++j;
            continue;
        }
        int k = j + 1;
        while (k < span && !std::isfinite(cMin[static_cast<size_t>(k)])) ++k;
        const int members = k - j;
        const float lo = cMin[static_cast<size_t>(j)];
        const float hi = cMax[static_cast<size_t>(j)];
        // A box from 10 to 40 shared by three characters gives each 10. Left to right they start
        // at 10, 20 and 30; right to left the first character takes the rightmost part, giving 30,
        // 20 and 10.
        const float w = (hi - lo) / static_cast<float>(members);
        const bool rtl = levels[static_cast<size_t>(ls + j)] % 2 == 1;
        for (int m = 0; m < members; ++m) {
            CharacterInfo& ci = info.characterInfo[static_cast<size_t>(ls + j + m)];
            const float a = rtl ? hi - static_cast<float>(m + 1) * w : lo + static_cast<float>(m) * w;
            ci.lineNumber = lineNumber;
            ci.bidiLevel = levels[static_cast<size_t>(ls + j + m)];
            ci.xAdvance = w;
            ci.bottomLeft.x = ci.topLeft.x = a;
            ci.topRight.x = ci.bottomRight.x = a + w;
            // Later characters of a ligature report its font, while their glyphIndex stays 0
            // because no glyph was drawn for them.
            if (m > 0) {
                ci.font = info.characterInfo[static_cast<size_t>(ls + j)].font;
            }
        }
        j = k;
    }

    // Records are appended in line order, so a character's lineNumber is also its index into
    // lineInfo. The vertical fields are filled in by TryBuild.
    LineInfo li;
    li.firstCharacterIndex = ls;
    li.lastCharacterIndex = le - 1;
    li.characterCount = le - ls;
    li.width = inkMax - inkMin;
    li.endsParagraph = lastOfParagraph;
    li.isRightToLeft = base == 1;
    li.lineExtentsMin.x = inkMin + offset;
    li.lineExtentsMax.x = inkMax + offset;
    info.lineInfo.push_back(li);
    return ok;
}

} // namespace engine
