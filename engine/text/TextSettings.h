#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class FontAsset;

enum class HorizontalAlignment { Left, Center, Right, Justified };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextMargins {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const TextMargins&) const = default;
};

// Everything a layout depends on besides the string.
struct TextSettings {
    std::shared_ptr<FontAsset> font;  // none: the catalog's default face
    float fontSize = 36;              // em size in local units
    glm::vec4 color{1.0f};
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    float lineSpacing = 0;            // extra space between lines, local units
    bool wordWrapping = true;
    bool richText = true;
    bool isRightToLeftText = false;   // paragraphs run right to left; otherwise each takes its first strong letter's direction
    // The rectangle laid out in: lower-left corner and size, local units, y up.
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectSize{0.0f};
    TextMargins margins;
    float pixelsPerUnit = 1;          // raster resolution: glyphs are rasterised at fontSize * pixelsPerUnit pixels

    bool operator==(const TextSettings&) const = default;
};

} // namespace engine
