#pragma once
#include "engine/math/Types.h"

namespace engine {

// A gyroscope with its attitude sensor. Desktops have none; tests put one in place and inject
// readings, which the next frames read.
class Gyroscope {
public:
    bool enabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool attitudeEnabled() const { return attitudeEnabled_; }
    void EnableAttitude() { attitudeEnabled_ = true; }

    // Radians per second about each axis; zero while disabled.
    Vector3 angularVelocity() const { return enabled_ ? angularVelocity_ : Vector3(0.0f); }
    Quaternion attitude() const { return attitude_; }

    void InjectAngularVelocity(const Vector3& v) { angularVelocity_ = v; }
    void InjectAttitude(const Quaternion& q) { attitude_ = q; }

private:
    bool enabled_ = false;
    bool attitudeEnabled_ = false;
    Vector3 angularVelocity_{0.0f};
    Quaternion attitude_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
