#pragma once
#include <span>

#include "engine/math/Types.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the collider that receives the callback.
struct ContactPoint {
    Vector3 point{0.0f};
    // Points from the other collider towards this one: the way this collider would be pushed out.
    Vector3 normal{0.0f};
    // Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback learns about the other side. Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Transform* transform = nullptr;    // the transform of its rigid body, else of the collider
    Rigidbody* rigidbody = nullptr;    // its rigid body, null for a static collider
    std::span<const ContactPoint> contacts;  // empty in the exit callback

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace engine
