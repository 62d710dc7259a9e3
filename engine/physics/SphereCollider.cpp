/*
 * Holds a sphere's centre and radius, and scales both into the collider shape; a setter reports a
 * change only when the value differs.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

ColliderShape SphereCollider::DescribeShape(const Vector3& scale) const {
    ColliderShape shape;
    shape.center = center_ * scale;
    const Vector3 s = glm::abs(scale);
    // Signs are dropped: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
    if (r <= 0.0f) return shape;
    shape.type = ColliderShape::Type::Sphere;
    shape.radius = r;
    return shape;
}

}  // namespace engine
