#pragma once
// Internal to engine/physics.
#include "engine/physics/BulletTypes.h"

namespace engine {

// A capsule resized in place, like BoxShape.
class CapsuleShape : public btCapsuleShape {
public:
    CapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
    void Resize(int axis, btScalar radius, btScalar halfHeight) {
        m_upAxis = axis;
        m_collisionMargin = radius;
        m_localScaling.setValue(1, 1, 1);
        m_implicitShapeDimensions.setValue(radius, radius, radius);
        m_implicitShapeDimensions[axis] = halfHeight;
    }
};

}  // namespace engine
