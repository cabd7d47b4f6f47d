/*
 * A four-float value type whose arithmetic treats w like the other components. Nothing here
 * divides by w, so xyz() of a projected point is not yet in perspective.
 */
#pragma once
#include <cmath>

#include "engine/math/vector3.h"

namespace eng {

/// A 4D vector of floats: homogeneous points (w = 1) and directions (w = 0), shader values.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    // Subtracting two points with w = 1 leaves w = 0, a direction; adding that direction to a
    // point keeps w = 1.
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vector4&) const = default;

    /// The x, y, z part.
    constexpr Vector3 xyz() const { return {x, y, z}; }
    // Includes w, so the point (0, 0, 0, 1) has length 1; use xyz() to measure the spatial part.
    float magnitude() const { return std::sqrt(Dot(*this, *this)); }
    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }

}  // namespace eng
