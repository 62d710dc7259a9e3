#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

// How a screen-space canvas scales with the screen. ScaleWithScreenSize matches the reference
// resolution (a 1080 x 1920 portrait layout by default), blending between matching the width
// (0) and the height (1) on a logarithmic scale, so that the layout keeps its proportions on
// any screen.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // Expand scales so that the whole reference rectangle fits on the screen: the canvas is at
    // least the reference size on both axes, and a layout made for it never leaves the screen.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;           // ConstantPixelSize
    float dynamicPixelsPerUnit = 1.0f;  // world space: glyph pixels per canvas unit

    float ScaleFor(int screenWidth, int screenHeight) const;
};

} // namespace engine
