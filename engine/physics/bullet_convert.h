#pragma once
// Conversions between the engine's GLM values and Bullet's (the same axes, copied as they are).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.h"

namespace engine {

inline btVector3    to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform  to_bt(const Vec3& p, const Quat& q) { return btTransform(to_bt(q), to_bt(p)); }
inline Vec3         from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat         from_bt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
