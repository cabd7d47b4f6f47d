#pragma once
#include "engine/math/vector3.h"

namespace eng {

/// A rotation as a unit quaternion. Euler angles are in degrees and applied Z first, then X,
/// then Y (q = qY * qX * qZ), in the left-handed world of Vector3.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    /// Euler angles in degrees, each in 0..360, that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;

    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    /// Rotation whose forward (+z) looks along forward, with up as close to upwards as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q);
    /// Spherical interpolation, t clamped to 0..1, along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation, t clamped to 0..1, along the shorter arc.
    static Quaternion Nlerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Nlerp(a, b, t); }
    /// Spherical interpolation along the shorter arc, t not clamped (extrapolates past 0..1).
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees between two rotations (0..180).
    static float Angle(Quaternion a, Quaternion b);
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace eng
