/*
 * Turns a local centre and size into a scaled box, and reports only real changes of either.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

ColliderShape BoxCollider::DescribeShape(const Vector3& scale) const {
    ColliderShape shape;
    shape.center = center_ * scale;
    const Vector3 half = glm::abs(size_ * scale) * 0.5f;
    // Needs all three to be zero: size (2, 0, 2) at scale 1 still gives half extents (1, 0, 1).
    if (half.x <= 0.0f && half.y <= 0.0f && half.z <= 0.0f) return shape;
    shape.type = ColliderShape::Type::Box;
    shape.halfExtents = half;
    return shape;
}

}  // namespace engine
