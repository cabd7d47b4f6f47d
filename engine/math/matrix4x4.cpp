/*
 * Builds the renderer's transforms and applies, combines and inverts them. The builders start from
 * an all-zero matrix and write only the entries they need, through (row, column) access, so the
 * storage order stays hidden from them. Points and vectors all pass through the Vector4 product;
 * the w they are given, 1 or 0, decides whether the translation column counts.
 */
#include "engine/math/matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/math/math_helpers.h"

namespace eng {

namespace {

void setColumn(Matrix4x4& matrix, int column, Vector3 v, float w) {
    matrix(0, column) = v.x;
    matrix(1, column) = v.y;
    matrix(2, column) = v.z;
    matrix(3, column) = w;
}

void setRow(Matrix4x4& matrix, int row, Vector3 v, float w) {
    matrix(row, 0) = v.x;
    matrix(row, 1) = v.y;
    matrix(row, 2) = v.z;
    matrix(row, 3) = w;
}

}  // namespace

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 result;
    for (int i = 0; i < 4; ++i) result(i, i) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The columns are the rotated, scaled local axes.
    Matrix4x4 result;
    // Axis columns get w = 0 and the position column w = 1, which keeps the bottom row at 0 0 0 1
    // and makes multiplyPoint3x4 valid for the result.
    setColumn(result, 0, rotation * Vector3::right() * scale.x, 0);
    setColumn(result, 1, rotation * Vector3::up() * scale.y, 0);
    setColumn(result, 2, rotation * Vector3::forward() * scale.z, 0);
    setColumn(result, 3, position, 1);
    return result;
}

Matrix4x4 Matrix4x4::view(Vector3 eye, Quaternion rotation) {
    // Inverse of a rigid pose: the rows are the camera's axes, the translation brings eye to 0.
    const Vector3 right = rotation * Vector3::right();
    const Vector3 up = rotation * Vector3::up();
    const Vector3 forward = rotation * Vector3::forward();
    Matrix4x4 result;
    // Each row's last entry cancels the eye's own coordinate on that axis. With no rotation and
    // eye (0, 0, -10), the forward row is (0, 0, 1, 10), so the world origin lands at view z = 10,
    // in front of the camera.
    setRow(result, 0, right, -Vector3::Dot(right, eye));
    setRow(result, 1, up, -Vector3::Dot(up, eye));
    setRow(result, 2, forward, -Vector3::Dot(forward, eye));
    setRow(result, 3, Vector3::zero(), 1);
    return result;
}

Matrix4x4 Matrix4x4::lookAt(Vector3 eye, Vector3 target, Vector3 upwards) {
    // If target equals eye, LookRotation gets a zero direction and returns the identity, so the
    // camera looks along world +z.
    return view(eye, Quaternion::LookRotation(target - eye, upwards));
}

Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float near, float far) {
    // Cotangent of half the field of view: 90 degrees gives 1 / tan(45) = 1, so a point at height
    // y = z sits on the top edge.
    const float focal = 1.0f / std::tan(fovYDeg * math::Deg2Rad * 0.5f);
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // For near 1 and far 3 these two entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3
    // gives (6 - 3) / 3 = 1. Near and far must differ.
    result(2, 2) = (far + near) / (far - near);
    result(2, 3) = -2.0f * far * near / (far - near);
    // Copies view z into clip w for the later division; entry (3, 3) has to stay 0 for that.
    result(3, 2) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::orthographic(float left, float right, float bottom, float top, float near,
                                  float far) {
    Matrix4x4 result;
    // Scale and offset together map each range to -1..1: left 0 and right 800 give x / 400 - 1.
    // Opposite bounds must differ, or the divisions are by zero.
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = 2.0f / (far - near);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(far + near) / (far - near);
    result(3, 3) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::multiply(const Matrix4x4& other) const {
    // A separate result is needed because each entry reads a whole row and column of the operands,
    // which may be the same matrix.
    Matrix4x4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * other(k, column);
            result(row, column) = sum;
        }
    }
    return result;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 result;
    float* out[4] = {&result.x, &result.y, &result.z, &result.w};
    for (int row = 0; row < 4; ++row) {
        *out[row] = (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z +
                    (*this)(row, 3) * v.w;
    }
    return result;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 point) const {
    const Vector4 clip = *this * Vector4(point, 1.0f);
    // Needs a non-zero w. Under perspective() w is view z, so points in the camera's own plane
    // have no projection.
    return clip.xyz() / clip.w;
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 point) const {
    return (*this * Vector4(point, 1.0f)).xyz();
}

Vector3 Matrix4x4::multiplyVector(Vector3 vector) const {
    // w = 0 cancels the translation column.
    return (*this * Vector4(vector, 0.0f)).xyz();
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for the projection matrices
    // whose entries span several orders of magnitude.
    double a[4][8];
    // Fills a with this matrix on the left and the identity on the right; the row operations that
    // turn the left half into the identity turn the right half into the inverse.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = (*this)(row, column);
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int pivot = 0; pivot < 4; ++pivot) {
        int best = pivot;
        // Searches only from the pivot row down, as the rows above already hold finished pivots.
        // Taking the largest entry limits rounding error and gets past a zero on the diagonal.
        for (int row = pivot + 1; row < 4; ++row) {
            if (std::fabs(a[row][pivot]) > std::fabs(a[best][pivot])) best = row;
        }
        // No usable pivot left in this column means the matrix is singular, or too close to it.
        // The limit is absolute, so a matrix with very tiny scales also counts as not invertible.
        if (std::fabs(a[best][pivot]) < 1e-12) return zero();
        std::swap(a[pivot], a[best]);
        // Taken before the loop, which overwrites the pivot entry itself with 1.
        const double scale = 1.0 / a[pivot][pivot];
        for (double& value : a[pivot]) value *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == pivot) continue;
            // Copied first because the column loop clears a[row][pivot] while the later columns
            // still need its value.
            const double factor = a[row][pivot];
            for (int column = 0; column < 8; ++column) a[row][column] -= factor * a[pivot][column];
        }
    }
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result(row, column) = static_cast<float>(a[row][column + 4]);
        }
    }
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) result(column, row) = (*this)(row, column);
    }
    return result;
}

bool Matrix4x4::operator==(const Matrix4x4& other) const {
    return std::equal(std::begin(m), std::end(m), std::begin(other.m));
}

bool Matrix4x4::approx(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tolerance) return false;
    }
    return true;
}

}  // namespace eng
