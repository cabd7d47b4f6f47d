#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace eng {

/// A 4x4 float matrix stored column by column, as OpenGL expects it (data() goes straight to
/// glUniformMatrix4fv with transpose = GL_FALSE). Points are columns: p' = M * p.
///
/// Conventions for the renderer. The world is left-handed: +x right, +y up, +z forward. The view
/// matrix (lookAt, view) keeps that handedness: in view space the camera sits at the origin and
/// looks along +z with +y up and +x to the right. perspective() maps that view space to OpenGL
/// clip space: view z = near goes to depth -1, z = far to +1, and clip w = view z, so +x stays to
/// the right of the screen and +y up. OpenGL's normalised device space is itself left-handed,
/// so no axis is flipped on the way and front faces keep their winding as seen from the camera.
struct Matrix4x4 {
    /// m[column * 4 + row].
    float m[16] = {0};

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();
    /// Translation * rotation * scale: scales first, then rotates, then moves to position.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// World-to-view matrix of a camera at eye with the given world rotation (no scale).
    static Matrix4x4 view(Vector3 eye, Quaternion rotation);
    /// World-to-view matrix of a camera at eye looking at target, up as close to upwards as
    /// possible.
    static Matrix4x4 lookAt(Vector3 eye, Vector3 target, Vector3 upwards = Vector3::up());
    /// Projection from view space (looking along +z) to OpenGL clip space. fovYDeg is the full
    /// vertical field of view in degrees, aspect width / height, near and far positive distances.
    static Matrix4x4 perspective(float fovYDeg, float aspect, float near, float far);
    /// Orthographic projection of the view-space box left..right, bottom..top, near..far (+z
    /// forward) to OpenGL clip space; for the UI and screen-space passes.
    static Matrix4x4 orthographic(float left, float right, float bottom, float top, float near,
                                  float far);

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    const float* data() const { return m; }
    float* data() { return m; }

    /// this * other: other is applied first.
    Matrix4x4 multiply(const Matrix4x4& other) const;
    Matrix4x4 operator*(const Matrix4x4& other) const { return multiply(other); }
    Vector4 operator*(Vector4 v) const;
    /// Transforms a point, dividing by w (for projections).
    Vector3 multiplyPoint(Vector3 point) const;
    /// Transforms a point by the affine part only (no division; rigid and TRS matrices).
    Vector3 multiplyPoint3x4(Vector3 point) const;
    /// Transforms a direction: rotation and scale, no translation.
    Vector3 multiplyVector(Vector3 vector) const;
    /// The inverse matrix; the zero matrix when this one cannot be inverted.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool operator==(const Matrix4x4& other) const;
    static bool approx(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f);
};

}  // namespace eng
