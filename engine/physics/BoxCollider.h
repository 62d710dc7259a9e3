#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box around center (local units) of the given size. A size of zero has no shape: the collider
// touches nothing until it is given a size again.
class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    const Vector3& size() const { return size_; }
    void SetCenter(const Vector3& c);
    void SetSize(const Vector3& s);

    ColliderShape DescribeShape(const Vector3& scale) const override;

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace engine
