#pragma once
// Internal to engine/physics.
#include "engine/physics/BulletTypes.h"

namespace engine {

// A box resized in place, so that a growing egg or a resized box costs no allocation.
class BoxShape : public btBoxShape {
public:
    static constexpr float kMinHalfExtent = 1e-4f;

    BoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void Resize(btVector3 half) {
        half.setMax(btVector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
        btConvexInternalShape::setMargin(CONVEX_DISTANCE_MARGIN);
        m_implicitShapeDimensions = half - btVector3(getMargin(), getMargin(), getMargin());
        setSafeMargin(half);
    }
};

}  // namespace engine
