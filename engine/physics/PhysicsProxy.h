#pragma once
// Bullet-side state of colliders and rigid bodies. Internal to engine/physics: no public header
// includes this file.
// GCC reports a false maybe-uninitialized inside btBoxShape::getPlane once it is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a collider is to the simulation.
enum class ProxyRole : std::uint8_t {
    None,      // not in the simulation (unregistered, or no shape)
    Static,    // its own static object
    Follower,  // its own kinematic object that follows its transform (kinematic body, or a trigger of a dynamic body)
    Solid,     // a shape of its dynamic body's simulation object
};

// Tag kept in btCollisionObject::getUserIndex() to tell the two owners apart.
inline constexpr int kColliderObjectTag = 1;
inline constexpr int kBodyObjectTag = 2;

// Watches its transform: a change puts it on the world's list of moved colliders, so that a step
// looks only at what moved, however many colliders stand still.
struct ColliderProxy final : TransformObserver {
    ColliderProxy(Collider* c, Transform* t) : collider(c), anchor(t) {}

    void OnTransformChanged() override {
        if (!movedList || moved) return;
        moved = true;
        movedList->push_back(this);
    }

    Collider* collider;
    Transform* anchor;  // the collider's transform
    Rigidbody* attached = nullptr;

    // Shape.
    ColliderShape::Type shapeType = ColliderShape::Type::None;
    std::unique_ptr<btCollisionShape> shape;
    ColliderShape desc;  // what the shape was built from
    unsigned hullVersion = ~0u;
    Vector3 scale{1.0f};  // lossy scale the shape was built for

    // Own simulation object (Static and Follower roles).
    std::unique_ptr<btCollisionObject> object;
    bool objectIsBody = false;
    ProxyRole role = ProxyRole::None;
    bool inWorld = false;
    int group = 0, mask = 0;

    // Bookkeeping of the world.
    bool registered = false;
    bool dirty = false;
    bool needsTest = false;
    bool queuedForTest = false;               // on the world's list of colliders to test
    bool moved = false;                       // on the world's list of moved colliders
    std::vector<ColliderProxy*>* movedList = nullptr;  // that list, while registered
    unsigned anchorVersion = ~0u;
    const Transform* anchorParent = nullptr;
    std::int64_t testedStep = -1;
    std::size_t ownIndex = SIZE_MAX;  // index in the world's list of own objects
    btTransform localToBody = btTransform::getIdentity();  // Solid: pose relative to the body's transform
};

struct BodyProxy {
    explicit BodyProxy(Rigidbody* r) : rigidbody(r) {}

    Rigidbody* rigidbody;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<Collider*> attached;  // every collider that belongs to this body
    std::vector<Collider*> solids;    // those in the simulation shape, in attachment order
    btTransform offset = btTransform::getIdentity();  // simulation object relative to the transform
    bool inWorld = false;
    bool registered = false;
    bool dirty = false;
    bool needsTest = false;
    bool awake = false;  // active when the step began
    unsigned anchorVersion = ~0u;
    std::int64_t testedStep = -1;
    std::size_t bodyIndex = SIZE_MAX;
};

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
