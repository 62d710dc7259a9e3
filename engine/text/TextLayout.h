#pragma once

#include <vector>

#include "engine/text/TextInfo.h"
#include "engine/text/TextSettings.h"
#include "engine/text/TextShaper.h"

namespace engine {

class FontCatalog;
struct ParsedText;

// Lays out parsed text in a rectangle: bidi levels and lines per paragraph, runs reordered per
// line, each run shaped, glyphs rasterised into the catalog's atlas, quads emitted per character.
class TextLayout {
public:
    explicit TextLayout(FontCatalog& catalog);

    void Build(const ParsedText& parsed, const TextSettings& settings, TextInfo& info);

    // A line that is its whole paragraph, with the paragraph's runs, takes the glyphs the
    // paragraph was shaped into for breaking instead of being shaped again (a label's only line).
    // Off only to compare against the plain way.
    bool reuseParagraphShaping = true;

private:
    struct Quad {
        int owner;        // character that holds it
        int line;
        glm::vec2 min;    // x absolute, y relative to the line's baseline
        glm::vec2 max;
        glm::vec2 uvMin;  // uv of the top-left and bottom-right texel corners
        glm::vec2 uvMax;
        uint32_t glyphIndex;
    };
    struct Range {
        int start;
        int end;
    };

    // False when the atlas ran out of room (the caller makes room and builds again).
    bool TryBuild(const ParsedText& parsed, const TextSettings& settings, TextInfo& info);
    bool LayOutLine(const char32_t* para, int paraStart, int ls, int le, int baseLevel, bool lastOfParagraph,
                    int lineNumber, const TextSettings& settings, TextInfo& info);

    FontCatalog& catalog;
    TextShaper shaper;
    // Scratch space reused between builds.
    std::vector<const Font*> fonts;
    std::vector<int8_t> levels;
    std::vector<int8_t> paragraphLevels;
    std::vector<TextRun> runs;
    std::vector<ShapedGlyph> glyphs;
    // The current paragraph as shaped for breaking: its runs in logical order and their glyphs.
    std::vector<TextRun> paragraphRuns;
    std::vector<ShapedGlyph> paragraphGlyphs;
    int paragraphStart = 0;
    int paragraphEnd = 0;
    std::vector<float> advances;
    std::vector<uint8_t> clusterStart;
    std::vector<uint8_t> breakBefore;
    std::vector<Range> lines;
    std::vector<float> glyphX;
    std::vector<float> glyphExtra;
    std::vector<float> cMin;  // per character of a line: the extent of its cluster's glyphs
    std::vector<float> cMax;
    std::vector<Quad> quads;
    // Line geometry of the current build.
    float ascender = 0;
    float descender = 0;
    float innerLeft = 0;
    float innerRight = 0;
    float maxWidth = 0;
    int pixelSize = 1;
    float unitsPerPixel = 1;
};

} // namespace engine
