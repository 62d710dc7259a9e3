/*
 * Turns local capsule settings into a scaled radius, axis and half length, and reports only real
 * changes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    if (c == center_) return;
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (r == radius_) return;
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (h == height_) return;
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped before the comparison, so 5 counts as 2 and the axis stays a valid index.
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::DescribeShape(const Vector3& scale) const {
    ColliderShape shape;
    shape.center = center_ * scale;
    const Vector3 s = glm::abs(scale);
    const int a = direction_;
    // The larger scale across the axis keeps the caps round. Radius 0.5, height 2 along y at scale
    // (1, 3, 2) gives radius 1, half length 3 and halfHeight 2.
    const float radial = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float r = std::abs(radius_) * radial;
    if (r <= 0.0f) return shape;
    const float halfLength = std::abs(height_) * s[a] * 0.5f;
    shape.type = ColliderShape::Type::Capsule;
    shape.radius = r;
    shape.halfHeight = std::max(0.0f, halfLength - r);
    shape.axis = a;
    return shape;
}

}  // namespace engine
