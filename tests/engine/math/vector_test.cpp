/*
 * Checks the vector types against small cases that can be worked out by hand. Exact comparison is
 * used where the expected values should come out without rounding, and a tolerance elsewhere.
 * Several cases feed in zero vectors or out-of-range factors, for which the functions must return
 * a defined result.
 */
#include <gtest/gtest.h>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

TEST(Vector3, NormalizedAndMagnitude) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13);
    EXPECT_TRUE(Vector3::approx(Vector3(0, 0, 5).normalized(), Vector3::forward()));
    // A length of 1e-7 counts as zero: the result is the zero vector, not a blown-up direction.
    EXPECT_EQ(Vector3(0, 1e-7f, 0).normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
}

TEST(Vector3, LerpAndMoveTowardsStopAtTheTarget) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15));
    // Lerp clamps the factor to 1, while LerpUnclamped below carries on past the end.
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {1, 2, 3}, 2), Vector3(2, 4, 6));
    // The target is 5 away, so a step of 1 covers a fifth of the way: (0, 0.6, 0.8).
    EXPECT_TRUE(Vector3::approx(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 1), {0, 0.6f, 0.8f}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5), Vector3(0, 3, 4));
}

TEST(Vector3, AnglesAndProjections) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::forward()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 1, 0}, {2, 0, 0}), 45, 1e-3f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-3, 0, 0}), 180, 1e-3f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
    // The axis need not be unit length: the dot product 15 over the squared length 25, times 5,
    // gives 3.
    EXPECT_EQ(Vector3::Project({2, 3, 4}, {0, 5, 0}), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), Vector3(2, 0, 4));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero());
    // Length 50 is cut to 5 by scaling with 0.1; the shorter vector on the next line stays as it
    // is.
    EXPECT_TRUE(Vector3::approx(Vector3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, 5), Vector3(0, 3, 0));
    // Left-handed: right x up = forward.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

TEST(Vector2, OperationsMatchTheirThreeDimensionalTwins) {
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5);
    EXPECT_TRUE(Vector2::approx(Vector2(3, 4).normalized(), {0.6f, 0.8f}));
    EXPECT_EQ(Vector2(0, 0).normalized(), Vector2::zero());
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, -4}), -5);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, 0.25f), Vector2(1, 2));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, -1), Vector2(0, 0));
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 10}, 4), Vector2(0, 4));
    EXPECT_EQ(2.0f * Vector2::one() - Vector2::right(), Vector2(1, 2));
}

TEST(Vector4, BasicOperations) {
    const Vector4 point(Vector3(1, 2, 3), 1);
    EXPECT_EQ(point.xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(point + Vector4(1, 1, 1, 1), Vector4(2, 3, 4, 2));
    EXPECT_EQ(point * 2, Vector4(2, 4, 6, 2));
    // w takes part as well: 1 + 2 + 3 + 1 = 7.
    EXPECT_FLOAT_EQ(Vector4::Dot(point, {1, 1, 1, 1}), 7);
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2);
}
