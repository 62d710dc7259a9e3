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
    // Distance fog: lit surfaces fade into the background colour of the camera that sees them,
    // from fogStart to fully at fogEnd (world units from the camera). Off while end <= start.
    static float fogStart();
    static float fogEnd();
    static void SetFog(float start, float end);
};

}  // namespace engine
