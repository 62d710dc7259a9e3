#pragma once
// Internal to engine/physics.
#include "engine/physics/BulletTypes.h"

namespace engine {

// Pairs that Bullet's own step must handle: only those with a contact response, where at least one
// side is dynamic. Triggers and static/kinematic contacts are found by the world's own queries, so
// they never cost the step anything.
struct StepPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) return false;
        return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    }
};

}  // namespace engine
