#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around center (local units) along one axis (0 x, 1 y, 2 z). height is the whole
// length including the caps; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetCenter(const Vector3& c);
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

    ColliderShape DescribeShape(const Vector3& scale) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
