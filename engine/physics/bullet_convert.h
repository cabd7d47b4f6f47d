#pragma once
// Conversions between the engine's math types and the physics library's. Coordinates pass
// through unchanged: both use the same quaternion and cross-product formulas, so rotations stay
// consistent whatever handedness the numbers are read in.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/physics/pose.h"

namespace eng {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Vector3 toEng(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion toEng(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Pose toPose(const btTransform& t) { return {toEng(t.getOrigin()), toEng(t.getRotation())}; }

}  // namespace eng
