/*
 * Computes the canvas scale for a screen size, either fixed or from its ratio to the reference
 * resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                        static_cast<float>(screenHeight) / referenceResolution.y);
    const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: 2160 x 960 against 1080 x 1920 gives logs
    // 1 and -1, so a match of 0.5 yields scale 1.
    return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

} // namespace engine
