/*
 * Answers ray and overlap questions about the world's colliders. The public calls start with
 * SyncTransforms, so that the tree holds current poses, and then work through Impl. A ray is cut
 * to the broadphase bounds and given to Bullet's rayTest with a callback that keeps either the
 * nearest hit or the whole list. An overlap puts a temporary object through the world's own Query
 * with the mode switched. The lists rayHits and overlapOut are reused between calls, so callers
 * receive copies.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

// Serves both kinds of ray. With all unset, an accepted hit lowers m_closestHitFraction, so that
// Bullet can pass over what lies farther; with it set, the fraction stays and hits go to out,
// which must then not be null.
struct PhysicsWorld::Impl::RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const btVector3& from, const btVector3& to, float length, int mask, bool triggers, bool all,
                 std::vector<RaycastHit>* out)
        : from(from), to(to), length(length), mask(mask), triggers(triggers), all(all), out(out) {}

    // A first sieve by object. A body of several colliders carries the union of their layers, so
    // one on an unwanted layer can still get through; addSingleResult checks the layer of the
    // collider that was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & mask)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || o->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const btCollisionShape* shape = o->getCollisionShape();
        // For a compound, Bullet gives the child's index in m_triangleIndex; the child's shape
        // leads to the collider that was hit.
        if (shape->isCompound() && r.m_localShapeInfo) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            const int child = r.m_localShapeInfo->m_triangleIndex;
            if (child >= 0 && child < compound->getNumChildShapes()) shape = compound->getChildShape(child);
        }
        Collider* c = ColliderOfShape(shape);
        if (!c) return m_closestHitFraction;
        if (!(mask & (1 << LayerOf(c)))) return m_closestHitFraction;
        if (!triggers && c->isTrigger()) return m_closestHitFraction;
        const btScalar f = r.m_hitFraction;
        if (!all && f >= m_closestHitFraction) return m_closestHitFraction;
        RaycastHit hit;
        hit.point = FromBt(from.lerp(to, f));
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
        // The fraction is of the cut segment, not of maxDistance: 0.25 on a length of 8 gives 2.
        hit.distance = f * length;
        hit.collider = c;
        hit.rigidbody = c->proxy_->attached;
        hit.transform = hit.rigidbody ? hit.rigidbody->transform() : c->transform();
        if (all) {
            out->push_back(hit);
            return m_closestHitFraction;
        }
        best = hit;
        m_collisionObject = o;
        m_closestHitFraction = f;
        return f;
    }

    btVector3 from, to;
    float length;
    int mask;
    bool triggers, all;
    std::vector<RaycastHit>* out;
    RaycastHit best;
};

// Slab test against the tree's bounds, to end the ray where it leaves them. From x = -5 along +x
// with bounds 0 to 10, t0 is 5 and t1 is 15, so a maxDistance of 1000 becomes 15.01. False for a
// miss, an empty world, or a maxDistance that is zero, negative or NaN.
bool PhysicsWorld::Impl::RayLength(const Ray& ray, float maxDistance, float& length) {
    if (!(maxDistance > 0.0f) || colliders.empty()) return false;
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    float tNear = 0.0f, tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        const float lo = mn[axis], hi = mx[axis];
        // A ray parallel to the slab would divide by almost zero; it lies within the slab for its
        // whole length or misses.
        if (std::abs(d) < 1e-12f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float t0 = (lo - o) / d, t1 = (hi - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    // The extra hundredth keeps a hit on the far face from being lost to rounding.
    length = std::min(maxDistance, tFar + 0.01f);
    return length > 0.0f;
}

void PhysicsWorld::Impl::CollectRay(const Ray& ray, float maxDistance, int mask, bool triggers) {
    rayHits.clear();
    float length = 0;
    if (!RayLength(ray, maxDistance, length)) return;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    RayCollector cb(from, to, length, mask, triggers, true, &rayHits);
    world.rayTest(from, to, cb);
    // Equal distances go by instance ID, so that their order does not depend on how the tree was
    // walked.
    std::sort(rayHits.begin(), rayHits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

std::vector<Collider*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool triggers) {
    overlapOut.clear();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    mode = QueryMode::Overlap;
    overlapMask = mask;
    overlapTriggers = triggers;
    Query(&probe);
    // The mode is shared with the contact queries, which would otherwise go on as overlaps.
    mode = QueryMode::Contacts;
    std::vector<Collider*> out(overlapOut.begin(), overlapOut.end());
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    SyncTransforms();
    float length = 0;
    if (!impl_->RayLength(ray, maxDistance, length)) return false;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * length);
    Impl::RayCollector cb(from, to, length, layerMask, hitTriggers, false, nullptr);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                                  bool hitTriggers) {
    SyncTransforms();
    impl_->CollectRay(ray, maxDistance, layerMask, hitTriggers);
    // A short span gets the nearest hits: three slots for five hits take the first three, and the
    // result is 3.
    const std::size_t n = std::min(results.size(), impl_->rayHits.size());
    std::copy_n(impl_->rayHits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    SyncTransforms();
    impl_->CollectRay(ray, maxDistance, layerMask, hitTriggers);
    return impl_->rayHits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers) {
    SyncTransforms();
    if (!(radius > 0.0f)) return {};
    btSphereShape sphere(radius);
    return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, int layerMask, bool hitTriggers) {
    SyncTransforms();
    BoxShape box;
    box.Resize(ToBt(glm::abs(halfExtents)));
    return impl_->Overlap(box, btTransform(ToBt(glm::normalize(rotation)), ToBt(center)), layerMask, hitTriggers);
}
}  // namespace engine
