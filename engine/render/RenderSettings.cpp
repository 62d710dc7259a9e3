/*
 * Keeps the scene-wide ambient colour, shadow distance and fog range in file-local globals, which
 * each view copies when it is set up.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {

namespace {
Color g_ambient{0.45f, 0.47f, 0.52f, 1.0f};
float g_shadowDistance = 50.0f;
float g_fogStart = 0.0f, g_fogEnd = 0.0f;
}  // namespace

Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::SetAmbientLight(const Color& c) { g_ambient = c; }
float RenderSettings::shadowDistance() { return g_shadowDistance; }
// Negative distances are stored as 0, so -5 becomes 0.
void RenderSettings::SetShadowDistance(float d) { g_shadowDistance = std::max(d, 0.0f); }
float RenderSettings::fogStart() { return g_fogStart; }
float RenderSettings::fogEnd() { return g_fogEnd; }
// Stored unchecked; an end at or below start means no fog.
void RenderSettings::SetFog(float start, float end) {
    g_fogStart = start;
    g_fogEnd = end;
}

}  // namespace engine
