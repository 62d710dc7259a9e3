#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace game {

// Fits its camera's viewport to a fixed 9:16 picture, with bars at the sides or top and bottom.
class CameraDynamicRatioSetter : public engine::Component {
public:
    float targetAspect = 0.5625f;

    void Start() override;

    // The viewport for a screen of this size; the whole screen when a size is zero.
    static engine::Rect ViewportFor(int screenWidth, int screenHeight, float targetAspect);
};

}  // namespace game
