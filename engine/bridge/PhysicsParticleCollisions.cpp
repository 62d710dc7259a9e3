/*
 * Answers a particle's sphere cast with a single physics ray and copies the result into the
 * particle system's hit type. hit is left untouched when false is returned.
 */
#include "engine/bridge/PhysicsParticleCollisions.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace engine {

bool PhysicsParticleCollisions::SphereCast(const Vector3& from, const Vector3& to, float radius, int layerMask,
                                           ParticleCollisionHit& hit) {
    const Vector3 step = to - from;
    const float length = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
    // Also turns away a NaN length, and keeps the division below from dividing by zero.
    if (!(length > 0.0f)) return false;
    RaycastHit rayHit;
    const Ray ray(from, step / length);
    // A step of 2 with radius 0.25 casts 2.25 far.
    if (!Physics::Raycast(ray, rayHit, length + radius, layerMask, QueryTriggerInteraction::Ignore)) return false;
    if (!rayHit.collider) return false;
    hit.point = rayHit.point;
    hit.normal = rayHit.normal;
    hit.object = rayHit.collider->gameObject();
    return true;
}

}  // namespace engine
