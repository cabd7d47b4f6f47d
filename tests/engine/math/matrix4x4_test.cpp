/*
 * Checks matrices by pushing known points through them and comparing with hand-worked values or
 * with the same work done by Quaternion and Vector3. In a product the right-hand factor acts on
 * the point first. The camera cases follow a point from world space through view and projection to
 * OpenGL's clip cube, where each axis runs from -1 to 1.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

using eng::Matrix4x4;
using eng::Quaternion;
using eng::Vector3;

TEST(Matrix4x4, TrsTransformsScaleThenRotationThenPosition) {
    const Vector3 position(3, -2, 7);
    const Quaternion rotation = Quaternion::Euler(25, 140, -60);
    const Vector3 scale(2, 0.5f, 3);
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    for (Vector3 p : {Vector3(1, 0, 0), Vector3(0.3f, -4, 2), Vector3(0, 0, 0)}) {
        const Vector3 expected = rotation * Vector3::Scale(scale, p) + position;
        EXPECT_TRUE(Vector3::approx(trs.multiplyPoint(p), expected));
        EXPECT_TRUE(Vector3::approx(trs.multiplyPoint3x4(p), expected));
        // multiplyVector leaves the translation out, so its answer is the point result minus
        // position; for the zero vector that is zero.
        EXPECT_TRUE(Vector3::approx(trs.multiplyVector(p), expected - position));
    }
    // Column-major: the translation is in elements 12..14 of the data handed to OpenGL.
    EXPECT_EQ(trs.data()[12], 3);
    EXPECT_EQ(trs.data()[13], -2);
    EXPECT_EQ(trs.data()[14], 7);
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({3, -2, 7}, Quaternion::Euler(25, 140, -60), {2, 0.5f, 3}),
        Matrix4x4::perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::lookAt({1, 5, -10}, {0, 0, 0}),
    };
    for (const Matrix4x4& m : matrices) {
        EXPECT_TRUE(Matrix4x4::approx(m.inverse() * m, Matrix4x4::identity()));
        EXPECT_TRUE(Matrix4x4::approx(m * m.inverse(), Matrix4x4::identity()));
    }
    // A zero scale on y flattens space and cannot be undone; the inverse is then exactly the zero
    // matrix.
    EXPECT_EQ(Matrix4x4::TRS({}, {}, {1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, MultiplyAppliesTheRightHandMatrixFirst) {
    const Matrix4x4 move = Matrix4x4::TRS({10, 0, 0}, {}, Vector3::one());
    const Matrix4x4 turn = Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::one());
    const Vector3 p = Vector3::forward();
    // Forward turns to (1, 0, 0) and then moves to x 11. In the other order it moves to (10, 0, 1)
    // first, and the quarter turn takes that to (1, 0, -10).
    EXPECT_TRUE(Vector3::approx((move * turn).multiplyPoint(p), {11, 0, 0}));
    EXPECT_TRUE(Vector3::approx((turn * move).multiplyPoint(p), {1, 0, -10}));
}

TEST(Matrix4x4, ViewAndPerspectiveProduceOpenGlClipSpace) {
    // Camera at the origin turned to look along +x: its right is world -z.
    const Matrix4x4 view = Matrix4x4::lookAt({0, 0, 0}, {5, 0, 0});
    // Depth is not linear in distance: with near 1 and far 100, a point 2 away gets 101/99 -
    // 200/(99 * 2) = 0.0101.
    const Matrix4x4 projection = Matrix4x4::perspective(90, 2, 1, 100);
    const Matrix4x4 viewProjection = projection * view;
    struct {
        Vector3 world, ndc;
    } cases[] = {
        {{1, 0, 0}, {0, 0, -1}},        // on the near plane, centre
        {{100, 0, 0}, {0, 0, 1}},       // on the far plane
        {{2, 2, 0}, {0, 1, 0.0101f}},   // top edge at 90 degrees vertical field of view
        {{2, 0, -4}, {1, 0, 0.0101f}},  // right edge: aspect 2 doubles the horizontal reach
    };
    for (const auto& c : cases) {
        const Vector3 ndc = viewProjection.multiplyPoint(c.world);
        EXPECT_TRUE(Vector3::approx(ndc, c.ndc, 1e-3f))
            << c.world.x << ", " << c.world.y << ", " << c.world.z << " -> " << ndc.x << ", "
            << ndc.y << ", " << ndc.z;
    }
    // View space keeps +z ahead, so a point 5 in front has z 5, not -5.
    EXPECT_TRUE(Vector3::approx(view.multiplyPoint({5, 0, 0}), {0, 0, 5}));
    EXPECT_TRUE(Matrix4x4::approx(
        Matrix4x4::view({1, 2, 3}, Quaternion::Euler(10, 20, 30)),
        Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), Vector3::one()).inverse()));
}

TEST(Matrix4x4, OrthographicMapsTheBoxToTheClipCube) {
    const Matrix4x4 ortho = Matrix4x4::orthographic(0, 800, 0, 600, -1, 1);
    EXPECT_TRUE(Vector3::approx(ortho.multiplyPoint({0, 0, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Vector3::approx(ortho.multiplyPoint({800, 600, 1}), {1, 1, 1}));
    // 150 is a quarter of 600, which gives 0.25 * 2 - 1 = -0.5.
    EXPECT_TRUE(Vector3::approx(ortho.multiplyPoint({400, 150, 0}), {0, -0.5f, 0}));
}
