/*
 * Holds the Vector2 operations that need clamping, a length guard or a tolerance; the rest are
 * inline in the header.
 */
#include "engine/math/vector2.h"

#include "engine/math/math_helpers.h"

namespace eng {

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    // Lengths up to Epsilon give zero, so tiny vectors yield no direction.
    if (length <= math::Epsilon) return zero();
    return *this / length;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // The zero test prevents a division by zero when maxDelta is negative.
    if (distance <= maxDelta || distance == 0.0f) return target;
    // From (0, 0) to (3, 4) with maxDelta 2, the distance is 5 and the step (1.2, 1.6).
    return current + toTarget / distance * maxDelta;
}

bool Vector2::approx(Vector2 a, Vector2 b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace eng
