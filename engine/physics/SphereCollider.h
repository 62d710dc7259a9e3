#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around center (local units); the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    float radius() const { return radius_; }
    void SetCenter(const Vector3& c);
    void SetRadius(float r);

    ColliderShape DescribeShape(const Vector3& scale) const override;

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
