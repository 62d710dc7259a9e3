#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Font;

// Layout data of one character of the displayed text (tags removed), in logical order. Positions
// are in the text's local units, x right and y up.
struct CharacterInfo {
    char32_t character = 0;
    int index = 0;                   // position in the displayed text
    bool isVisible = false;          // has ink: its quads are in the mesh
    int materialReferenceIndex = 0;  // which mesh of TextInfo::meshInfo holds its quads
    int vertexIndex = 0;             // first of its 4 * quadCount vertices (bottom-left, top-left, top-right, bottom-right per quad)
    int quadCount = 0;               // glyphs drawn for it; a ligature's later characters have none
    int lineNumber = 0;
    float baseLine = 0;              // y of the baseline
    float ascender = 0;              // y of the line's top and bottom
    float descender = 0;
    float xAdvance = 0;              // width of its box
    int bidiLevel = 0;               // odd: right to left
    bool isBold = false;
    int linkIndex = -1;              // link of TextInfo::linkInfo that contains it, or -1
    uint32_t glyphIndex = 0;         // first glyph drawn for it (0 is the font's missing glyph)
    const Font* font = nullptr;
    glm::vec4 color{1.0f};
    // Its box: x across its advance, y from descender to ascender.
    glm::vec3 bottomLeft{0.0f};
    glm::vec3 topLeft{0.0f};
    glm::vec3 topRight{0.0f};
    glm::vec3 bottomRight{0.0f};
};

struct LineInfo {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = -1;   // inclusive; first - 1 for an empty line
    int characterCount = 0;
    int visibleCharacterCount = 0;
    float baseline = 0;
    float ascender = 0;
    float descender = 0;
    float width = 0;               // ink advance, trailing spaces excluded
    bool endsParagraph = false;    // last line before a line feed or the end of the text
    bool isRightToLeft = false;    // the paragraph's direction
    glm::vec2 lineExtentsMin{0.0f};
    glm::vec2 lineExtentsMax{0.0f};
};

struct LinkInfo {
    std::string id;
    int firstCharacterIndex = 0;
    int characterCount = 0;
};

// The quads of one atlas texture: four vertices per glyph, two triangles each.
struct MeshInfo {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t> indices;
    int vertexCount = 0;

    void Clear() {
        vertices.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        vertexCount = 0;
    }
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    int linkCount = 0;
    bool isRightToLeft = false;  // direction of the first paragraph
    std::vector<CharacterInfo> characterInfo;
    std::vector<LineInfo> lineInfo;
    std::vector<LinkInfo> linkInfo;
    std::vector<MeshInfo> meshInfo;
    // Union of all character boxes, spaces included.
    glm::vec2 boundsMin{0.0f};
    glm::vec2 boundsMax{0.0f};

    void Clear() {
        characterCount = lineCount = linkCount = 0;
        isRightToLeft = false;
        characterInfo.clear();
        lineInfo.clear();
        linkInfo.clear();
        for (auto& mesh : meshInfo) mesh.Clear();
        boundsMin = boundsMax = glm::vec2(0.0f);
    }
};

} // namespace engine
