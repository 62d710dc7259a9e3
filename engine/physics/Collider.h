#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// Base of the colliders. A collider without a rigid body above it (on its object or an ancestor)
// is static; one under a kinematic body follows its transform; one under a dynamic body is part of
// that body. A trigger reports overlaps instead of colliding. Colliders register with the engine's
// PhysicsWorld while they are enabled and their object is active.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The rigid body this collider belongs to, null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // World-space axis-aligned bounds; zero size at the origin while the collider is disabled or
    // its object inactive.
    Bounds bounds() const;

    // The shape for the given scale of the object (see ColliderShape).
    virtual ColliderShape DescribeShape(const Vector3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when a setter changed the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<ColliderProxy> proxy_;  // kept across disable and enable
    bool isTrigger_ = false;
};

}  // namespace engine
