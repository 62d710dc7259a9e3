#pragma once
// Bullet-side state of a collider. Internal to engine/physics: no public header includes this file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/QueryMemo.h"
#include "engine/physics/StayQuiet.h"
#include "engine/physics/TouchMemo.h"

namespace engine {

class Collider;
class Rigidbody;

// What a collider is to the simulation.
enum class ProxyRole : std::uint8_t {
    None,      // not in the simulation (unregistered, or no shape)
    Static,    // its own static object
    Follower,  // its own kinematic object that follows its transform (kinematic body, or a trigger of a dynamic body)
    Solid,     // a shape of its dynamic body's simulation object
};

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
    QueryMemo queryMemo;  // what its tree walk met, while it is tested every step
    TouchMemo touchMemo;  // proofs of the trigger answers of the colliders that tested this one
    // Stay callbacks, [0] of triggers and [1] of collisions: the collider's object, and its body's
    // object, last found with no component that has one.
    StayQuiet quietSelf[2], quietBody[2];
};

}  // namespace engine
