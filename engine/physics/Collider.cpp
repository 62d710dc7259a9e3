/*
 * Ties a collider to its scene's physics world and computes its world-space bounds. Enabling
 * registers it and disabling unregisters it; shape changes in between only mark it dirty, and
 * attachedRigidbody syncs first if that mark is set. The bounds come straight from the current
 * transform and shape, so they need no sync.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/ColliderProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() { PhysicsWorld::ReleaseProxy(this); }

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->MarkDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_ || !proxy_) return nullptr;
    if (proxy_->dirty) world_->SyncTransforms();
    // Read again, because the sync may have changed the proxy.
    return proxy_ ? proxy_->attached : nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return Bounds();
    const Transform* t = transform();
    const ColliderShape s = DescribeShape(t->lossyScale());
    const Quaternion r = t->rotation();
    const Vector3 origin = t->position();
    const Vector3 c = origin + r * s.center;
    const glm::mat3 m = glm::mat3_cast(r);
    glm::mat3 a;
    // Absolute rotation columns give the extents of a turned box: half extents of 1 turned 45
    // degrees about y reach about 1.41 along x and z.
    for (int i = 0; i < 3; ++i) a[i] = glm::abs(m[i]);
    switch (s.type) {
        case ColliderShape::Type::None: break;
        case ColliderShape::Type::Box: return Bounds(c, 2.0f * (a * s.halfExtents));
        case ColliderShape::Type::Sphere: return Bounds(c, Vector3(2.0f * s.radius));
        // The column is the capsule's axis in world space; the radius is added equally on all
        // sides.
        case ColliderShape::Type::Capsule: return Bounds(c, 2.0f * (a[s.axis] * s.halfHeight + Vector3(s.radius)));
        case ColliderShape::Type::ConvexHull: {
            Bounds b;
            bool first = true;
            for (const Vector3& p : *s.points) {
                // Hull points start from the origin, without s.center.
                const Vector3 w = origin + r * (p * s.pointScale);
                if (first) {
                    b = Bounds(w, Vector3(0.0f));
                    first = false;
                } else {
                    b.Encapsulate(w);
                }
            }
            return b;
        }
    }
    return Bounds(c, Vector3(0.0f));
}

}  // namespace engine
