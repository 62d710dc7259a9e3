#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/text/TextInfo.h"

namespace engine {
class GlyphAtlas;
}

// A CPU picture that laid-out text is composited into, glyph quad by glyph quad, the way a
// renderer would draw it: local units are pixels, y up, with the origin at `origin` pixels from
// the picture's top-left corner.
class TextCanvas {
public:
    TextCanvas(int width, int height, glm::vec4 background);

    void Draw(const engine::TextInfo& info, const engine::GlyphAtlas& atlas, glm::vec2 origin);
    // Pixels in the band [top, bottom) that differ from the background.
    int InkInRows(int top, int bottom) const;
    // Pixels of the column range [left, right) within the rows [top, bottom) that differ from the background.
    int InkInRect(int left, int top, int right, int bottom) const;
    bool WritePng(const std::string& path) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width;
    int height;
    glm::vec4 background;
    std::vector<uint8_t> rgba;
};
