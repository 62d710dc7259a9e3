#pragma once
#include <memory>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

// A collider's shape in its object's frame (position and rotation of the transform, the object's
// scale already applied). The physics world builds its collision shapes from this.
struct ColliderShape {
    enum class Type { None, Box, Sphere, Capsule, ConvexHull };

    Type type = Type::None;
    Vector3 center{0.0f};
    Vector3 halfExtents{0.0f};  // box
    float radius = 0.0f;        // sphere, capsule
    float halfHeight = 0.0f;    // capsule: half the length of the straight part between the caps
    int axis = 1;               // capsule: 0 x, 1 y, 2 z
    // Convex hull: the source points (unscaled, around the object's origin), their scale and the
    // version of the point set, so that the hull is only rebuilt when the points change.
    std::shared_ptr<const std::vector<Vector3>> points;
    Vector3 pointScale{1.0f};
    unsigned pointsVersion = 0;
    bool pointsAreHull = false;  // the points are already the hull's corners: no reduction needed
};

}  // namespace engine
