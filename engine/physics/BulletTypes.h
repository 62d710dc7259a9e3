#pragma once
// Bullet's headers and the conversions between its types and ours. Internal to engine/physics: no
// public header includes this file.
// GCC reports a false maybe-uninitialized inside btBoxShape::getPlane once it is inlined here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "engine/math/Types.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// Tag kept in btCollisionObject::getUserIndex() to tell the two owners of simulation objects apart:
// a collider's own object, or a dynamic body's.
inline constexpr int kColliderObjectTag = 1;
inline constexpr int kBodyObjectTag = 2;

}  // namespace engine
