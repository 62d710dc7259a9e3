#pragma once
// Header only on purpose: the physics layer already depends on the renderer, so this bridge is
// compiled where both are linked (the program's start-up, tests), never into engine_render.
//
//   static engine::PhysicsParticleCollisions particleCollisions;
//   engine::ParticleCollisionWorld::SetCurrent(&particleCollisions);

#include <cmath>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/particles/ParticleCollisionWorld.h"

namespace engine {

// Particle collision against the physics colliders (triggers ignored), by a ray along the
// particle's step reaching one radius further.
class PhysicsParticleCollisions : public ParticleCollisionWorld {
public:
    bool SphereCast(const Vector3& from, const Vector3& to, float radius, int layerMask,
                    ParticleCollisionHit& hit) override {
        const Vector3 step = to - from;
        const float length = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
        if (!(length > 0.0f)) return false;
        RaycastHit rayHit;
        const Ray ray(from, step / length);
        if (!Physics::Raycast(ray, rayHit, length + radius, layerMask, QueryTriggerInteraction::Ignore)) return false;
        if (!rayHit.collider) return false;
        hit.point = rayHit.point;
        hit.normal = rayHit.normal;
        hit.object = rayHit.collider->gameObject();
        return true;
    }
};

}  // namespace engine
