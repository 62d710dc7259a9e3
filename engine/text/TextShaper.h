#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/KeptShapes.h"

struct hb_buffer_t;

namespace engine {

class Font;

struct ShapedGlyph {
    uint32_t glyphIndex = 0;
    const Font* font = nullptr;
    int cluster = 0;      // index of the first character of its cluster in the shaped text
    float xAdvance = 0;   // local units
    float xOffset = 0;
    float yOffset = 0;
    int level = 0;        // bidi level of its run
};

// A stretch of text with one bidi level, one script and one face.
struct TextRun {
    int start = 0;
    int length = 0;
    int level = 0;
    uint32_t script = 0;  // HarfBuzz script tag
    const Font* font = nullptr;
};

// Bidi analysis (FriBiDi) and shaping (HarfBuzz) of one paragraph at a time.
class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Embedding levels of a paragraph. The paragraph runs right to left when asked to, otherwise
    // in the direction of its first strong letter. Returns the paragraph's base level (0 or 1).
    static int ResolveLevels(const char32_t* text, int length, bool rightToLeft, std::vector<int8_t>& levels);
    // Paragraphs of characters below Hebrew take level 0 without asking FriBiDi. Off only to
    // compare against it.
    static inline bool quickLeftToRight = true;
    // Splits text[start, end) into runs of equal level, script and face (fonts[i] draws text[i]).
    static void Itemize(const char32_t* text, int start, int end, const std::vector<int8_t>& levels,
                        const std::vector<const Font*>& fonts, std::vector<TextRun>& runs);
    // Logical to visual order of the runs of one line (rule L2 of the bidi algorithm).
    static void ReorderRuns(std::vector<TextRun>& runs);

    // Shapes one run with text[contextStart, contextEnd) as context; glyphs are appended in visual
    // (left to right) order, clusters as indices into text.
    void Shape(const char32_t* text, int contextStart, int contextEnd, const TextRun& run, float fontSize,
               std::vector<ShapedGlyph>& out);
    // A run that is its whole context takes what the kept runs give (see KeptShapes). Off only to
    // compare against shaping every run.
    bool reuseKeptShapes = true;

private:
    void ShapeKept(std::u32string_view text, const TextRun& run, KeptShapes::Shaped& into);
    static void Emit(const KeptShapes::Shaped& shaped, int clusterEnd, int offset, const TextRun& run, float scale,
                     std::vector<ShapedGlyph>& out);
    // Whether a run may be joined from pieces at a character boundary.
    static bool JoinableAt(std::u32string_view text, int at, const TextRun& run);

    hb_buffer_t* buffer;
    KeptShapes kept;
};

} // namespace engine
