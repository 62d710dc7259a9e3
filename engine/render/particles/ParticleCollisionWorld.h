#pragma once

#include "engine/math/Types.h"

namespace engine {

class GameObject;

struct ParticleCollisionHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    GameObject* object = nullptr; // the object of the collider that was met
};

// What particles collide with. The physics layer provides the one in use, so that rendering
// does not depend on physics; without one, particle collision does nothing.
class ParticleCollisionWorld {
public:
    virtual ~ParticleCollisionWorld() = default;

    // The first collider on a layer of layerMask that a sphere of radius meets moving from
    // `from` to `to` (world space), ignoring those it already overlaps at `from`.
    virtual bool SphereCast(const Vector3& from, const Vector3& to, float radius, int layerMask,
                            ParticleCollisionHit& hit) = 0;

    static ParticleCollisionWorld* Current();
    // Null clears it. The caller keeps ownership.
    static void SetCurrent(ParticleCollisionWorld* world);
};

}  // namespace engine
