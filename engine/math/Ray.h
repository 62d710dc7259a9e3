#pragma once
#include "engine/math/Types.h"

namespace engine {

// A half-line: origin and a unit direction (normalised on construction).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o) {
        const float len = glm::length(d);
        direction = len > 1e-12f ? d / len : Vector3(0.0f, 0.0f, 1.0f);
    }
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
