#pragma once
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/render/RenderFrameData.h"

namespace engine {

// The directional light's shadow volume for one view: an orthographic box around the view's
// frustum up to the shadow distance, reaching back towards the light for casters outside the
// view. Its size stays fixed as the camera turns and its origin snaps to whole texels, so shadow
// edges do not crawl while the camera moves.
struct ShadowFit {
    Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // light basis; forward = light travel
    float centerX = 0, centerY = 0, radius = 1, zMin = 0, zMax = 1, texel = 0;
    Matrix4 shadowMatrix{1.0f};    // world to [0, 1]^3 of the map
    Matrix4 lightViewProj{1.0f};   // world to GL clip space of the map

    static constexpr float kCasterReach = 80.0f;

    static ShadowFit Compute(const ViewSetup& view, const Vector3& lightDirection, int mapSize);
    // Whether a box can throw a shadow into the volume.
    bool MayCast(const Bounds& b) const { return MayCast(b, glm::length(b.extents)); }
    // The same, given the length of the box's extents (kept with cached bounds).
    bool MayCast(const Bounds& b, float reach) const {
        const float x = glm::dot(b.center, right) - centerX, y = glm::dot(b.center, up) - centerY;
        const float z = glm::dot(b.center, forward);
        return std::fabs(x) <= radius + reach && std::fabs(y) <= radius + reach && z >= zMin - reach && z <= zMax + reach;
    }
    // Whether MayCast is false for every box inside `box` whose extents are no longer than
    // `reach`: each test is passed by a margin far above the rounding of the sums.
    bool NoneMayCast(const Bounds& box, float reach) const;
};

}  // namespace engine
