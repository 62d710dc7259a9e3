/*
 * Fits a square, orthographic shadow map around the part of the view that receives shadows.
 * Compute derives the light's axes, a bounding sphere and the matrices from them; NoneMayCast then
 * tests boxes against those same axes and ranges, so it needs a computed fit.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

// True is certain, while false only means that something inside b might cast. With centerX 0,
// radius 10 and reach 0, a box at x = 13 with half-width 2 starts at 11, beyond 10 plus the
// margin, so it is out.
bool ShadowFit::NoneMayCast(const Bounds& b, float reach) const {
    // Along each axis of the light, a box inside b has its centre within b's half-width there.
    // Each axis's test clears a margin far above the rounding of its sums.
    const Vector3& e = b.extents;
    const float hz = e.x * std::fabs(forward.x) + e.y * std::fabs(forward.y) + e.z * std::fabs(forward.z);
    const float z = glm::dot(b.center, forward);
    const float mz = 1e-4f * (std::fabs(z) + hz + std::fabs(zMin) + std::fabs(zMax) + reach);
    if (z + hz < zMin - reach - mz || z - hz > zMax + reach + mz) return true;
    const float hx = e.x * std::fabs(right.x) + e.y * std::fabs(right.y) + e.z * std::fabs(right.z);
    const float x = glm::dot(b.center, right);
    if (std::fabs(x - centerX) - hx > radius + reach + 1e-4f * (std::fabs(x) + std::fabs(centerX) + hx + radius + reach))
        return true;
    const float hy = e.x * std::fabs(up.x) + e.y * std::fabs(up.y) + e.z * std::fabs(up.z);
    const float y = glm::dot(b.center, up);
    return std::fabs(y - centerY) - hy > radius + reach + 1e-4f * (std::fabs(y) + std::fabs(centerY) + hy + radius + reach);
}

ShadowFit ShadowFit::Compute(const ViewSetup& view, const Vector3& lightDirection, int mapSize) {
    ShadowFit s;
    const float len = glm::length(lightDirection);
    // A direction of almost no length would divide by zero, so straight down stands in.
    s.forward = len > 1e-6f ? lightDirection / len : Vector3(0, -1, 0);
    // A hint nearly parallel to the light would make the cross product vanish.
    const Vector3 upHint = std::fabs(s.forward.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    s.right = glm::normalize(glm::cross(upHint, s.forward));
    s.up = glm::cross(s.forward, s.right);

    const Vector3 camF = view.rotation * Vector3(0, 0, 1);
    const Vector3 camR = view.rotation * Vector3(1, 0, 0);
    const Vector3 camU = view.rotation * Vector3(0, 1, 0);
    const float nearD = view.nearClip;
    // The far end stays beyond the near one even when the shadow distance is 0.
    const float farD = std::max(nearD + 0.01f, std::min(view.farClip, view.shadowDistance));
    Vector3 corners[8];
    Vector3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        // Bit 4 of i picks far or near, bit 1 the side, bit 2 top or bottom.
        const float d = (i & 4) ? farD : nearD;
        const float hh = view.orthographic ? view.orthographicSize : d * std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
        const float hw = hh * view.aspect;
        corners[i] = view.position + camF * d + camR * ((i & 1) ? hw : -hw) + camU * ((i & 2) ? hh : -hh);
        centre += corners[i] * 0.125f;
    }
    float radius = 0.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up to quarters, 10.1 to 10.25, keeps the texel size steady when the radius wavers
    // slightly.
    s.radius = std::max(std::ceil(radius * 4.0f) / 4.0f, 0.25f);

    const float size = 2.0f * s.radius;
    s.texel = size / static_cast<float>(std::max(mapSize, 1));
    // The centre moves in whole texels, so shadow edges do not crawl as the camera moves. With a
    // texel of 0.5, 5.3 becomes 5.0.
    s.centerX = std::floor(glm::dot(centre, s.right) / s.texel) * s.texel;
    s.centerY = std::floor(glm::dot(centre, s.up) / s.texel) * s.texel;
    const float cz = glm::dot(centre, s.forward);
    // Only the side towards the light is extended, to take in casters standing before the view.
    s.zMin = cz - s.radius - kCasterReach;
    s.zMax = cz + s.radius;

    // The first index is the column, so the light's axes form the rows.
    Matrix4 toLight(1.0f);
    toLight[0][0] = s.right.x;
    toLight[1][0] = s.right.y;
    toLight[2][0] = s.right.z;
    toLight[0][1] = s.up.x;
    toLight[1][1] = s.up.y;
    toLight[2][1] = s.up.z;
    toLight[0][2] = s.forward.x;
    toLight[1][2] = s.forward.y;
    toLight[2][2] = s.forward.z;
    Matrix4 fit(1.0f);
    // Maps each light-space range to [0, 1]: centerX - radius gives 0 and centerX + radius gives
    // 1.
    fit[0][0] = 1.0f / size;
    fit[1][1] = 1.0f / size;
    fit[2][2] = 1.0f / (s.zMax - s.zMin);
    fit[3][0] = -(s.centerX - s.radius) / size;
    fit[3][1] = -(s.centerY - s.radius) / size;
    fit[3][2] = -s.zMin / (s.zMax - s.zMin);
    s.shadowMatrix = fit * toLight;
    Matrix4 clip(1.0f);  // [0, 1] to GL's [-1, 1]
    clip[0][0] = clip[1][1] = clip[2][2] = 2.0f;
    clip[3][0] = clip[3][1] = clip[3][2] = -1.0f;
    s.lightViewProj = clip * s.shadowMatrix;
    return s;
}

}  // namespace engine
