/*
 * A plain value type of three floats, passed by copy, whose operators return new vectors. Simple
 * arithmetic is inline and mostly constexpr, while functions that need guards are defined out of
 * line. The compound assignments reuse the binary operators, so each formula exists once.
 */
#pragma once
#include <cmath>

namespace eng {

/// A 3D vector of floats. Left-handed world: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    /// Exact comparison; use Vector3::approx for tolerance.
    constexpr bool operator==(const Vector3&) const = default;
    // Every index other than 0 and 1 selects z, so callers have to keep i within 0..2.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when lengths are only compared, but the limit must be squared too: (3,
    // 4, 0) gives 25 here and 5 from magnitude().
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// Unit vector in the same direction, or zero for a (near) zero vector.
    Vector3 normalized() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Operand order sets the sign: Cross(right(), up()) is forward(), and swapping them gives
    // back().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    /// Linear interpolation with t clamped to 0..1.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // A t outside 0..1 extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return a + (b - a) * t;
    }
    /// Moves current towards target by at most maxDelta, never overshooting.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    /// Unsigned angle between two vectors in degrees (0..180).
    static float Angle(Vector3 from, Vector3 to);
    // Shortens v to maxLength and returns shorter vectors untouched: (3, 4, 0) limited to 2
    // becomes (1.2, 1.6, 0).
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // onNormal need not be unit length, as the result is divided by its squared length: (2, 3, 0)
    // onto (0, 2, 0) is 6 / 4 times (0, 2, 0), or (0, 3, 0).
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // The tolerance is inclusive and applies to each axis separately, not to the distance between
    // the points.
    static bool approx(Vector3 a, Vector3 b, float tolerance = 1e-4f);
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace eng
