#pragma once
// Where rendering and physics meet: neither engine_render nor engine_physics knows the other, and
// this library, which links both, lets particles collide with the physics colliders.
//
//   static engine::PhysicsParticleCollisions particleCollisions;
//   engine::ParticleCollisionWorld::SetCurrent(&particleCollisions);

#include "engine/render/particles/ParticleCollisionWorld.h"

namespace engine {

// Particle collision against the physics colliders (triggers ignored), by a ray along the
// particle's step reaching one radius further.
class PhysicsParticleCollisions : public ParticleCollisionWorld {
public:
    bool SphereCast(const Vector3& from, const Vector3& to, float radius, int layerMask,
                    ParticleCollisionHit& hit) override;
};

}  // namespace engine
