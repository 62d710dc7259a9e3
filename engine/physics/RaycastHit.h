#pragma once
#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// A ray's hit on a collider.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's rigid body, null when it has none
    Transform* transform = nullptr;  // the rigid body's transform when there is one, else the collider's
};

}  // namespace engine
