#pragma once
#include "engine/math/Types.h"

// Rotation helpers. Euler angles are degrees, applied roll (z) first, then pitch (x), then yaw (y):
// q = yaw * pitch * roll. Positive yaw turns right seen from above; positive pitch looks down.
namespace engine::Quat {

Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 ToEuler(const Quaternion& q);  // each angle in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kVectorUp);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // t clamped, normalised
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
Quaternion Identity();

}  // namespace engine::Quat
