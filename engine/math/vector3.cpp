/*
 * The vector operations that need a square root, a clamp or a guard against tiny lengths.
 * Near-zero input gets a fixed answer instead of a division by zero: zero() from normalized() and
 * Project(), 0 degrees from Angle().
 */
#include "engine/math/vector3.h"

#include "engine/math/math_helpers.h"

namespace eng {

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    if (length <= math::Epsilon) return zero();
    return *this / length;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // The zero test matters when maxDelta is negative, which would otherwise let 0 / 0 through. A
    // negative maxDelta moves current away from target.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos returns NaN.
    const float cosine = math::Clamp(Dot(from, to) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * math::Rad2Deg;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float normalLengthSquared = onNormal.sqrMagnitude();
    if (normalLengthSquared < 1e-12f) return zero();
    return onNormal * (Dot(v, onNormal) / normalLengthSquared);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    // A near-zero planeNormal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

bool Vector3::approx(Vector3 a, Vector3 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace eng
