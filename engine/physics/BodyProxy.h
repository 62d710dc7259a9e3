#pragma once
// Bullet-side state of a rigid body. Internal to engine/physics: no public header includes this file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BulletTypes.h"

namespace engine {

class Collider;
class Rigidbody;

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

}  // namespace engine
