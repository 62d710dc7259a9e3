#pragma once
#include "engine/math/Types.h"

namespace engine {

// Scene-wide lighting and shadow settings.
class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    // How far from the camera shadows are drawn.
    static float shadowDistance();
    static void SetShadowDistance(float d);
};

}  // namespace engine
