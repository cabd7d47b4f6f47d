/*
 * Checks the scalar helpers for stepping, interpolation, wrapping, angles and damping against
 * worked values. Functions of three floats go through a shared table check, and the others are
 * compared directly. Many cases sit on the edges: empty ranges, values just below zero, half turns
 * and frames in which no time passes. SmoothDamp also changes the velocity passed to it, so its
 * tests check both results and carry the velocity from one step to the next.
 */
#include "engine/math/math_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace eng::math;

namespace {

struct Case {
    float a, b, c, expected;
};

// Allows an error of 1e-4, so results that must be exact need a separate EXPECT_EQ.
void expectTable(const char* name, float (*function)(float, float, float),
                 const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_NEAR(function(c.a, c.b, c.c), c.expected, 1e-4f)
            << name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

}  // namespace

TEST(MathHelpers, MoveTowardsStepsAndLandsExactlyOnTarget) {
    expectTable("MoveTowards", MoveTowards,
                {{0, 10, 3, 3}, {10, 0, 3, 7}, {9.5f, 10, 3, 10}, {0, -1, 1, -1}, {2, 2, 0, 2}});
    // Within reach the target itself comes back, not a value a rounding step away from it.
    EXPECT_EQ(MoveTowards(0.1f, 0.3f, 0.2f), 0.3f);
}

TEST(MathHelpers, LerpClampsAndLerpUnclampedDoesNot) {
    expectTable("Lerp", Lerp,
                {{0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {4, 2, 0.5f, 3}});
    EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 30), 1);
    // A range of no width gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(InverseLerp(3, 3, 3), 0);
}

TEST(MathHelpers, RepeatWrapsNegativeAndLargeValuesIntoRange) {
    struct {
        // The result counts up from the nearest multiple of 360 below: -370 + 720 = 350 and 725 -
        // 720 = 5. The full 360 wraps to 0.
        float t, expected;
    } cases[] = {{-10, 350}, {-370, 350}, {725, 5}, {360, 0}, {359.5f, 359.5f}, {0, 0}};
    for (auto c : cases) EXPECT_NEAR(Repeat(c.t, 360), c.expected, 1e-3f) << c.t;
    // Values a hair below zero must stay within 0..360 despite rounding.
    for (float tiny : {-1e-6f, -1e-45f}) {
        EXPECT_GE(Repeat(tiny, 360), 0) << tiny;
        // 360 itself is allowed, because 360 - 1e-6 is not representable as a float and rounds to
        // 360.
        EXPECT_LE(Repeat(tiny, 360), 360) << tiny;
    }
    EXPECT_FLOAT_EQ(Repeat(5, 0), 0);
    // The value runs up to 2 and back, so 3 is one unit into the way back, giving 1, and 5 is one
    // unit into the next round, also 1.
    EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(PingPong(5, 2), 1);
}

TEST(MathHelpers, DeltaAngleTakesTheShortWayAcross360) {
    struct {
        // An exact half turn comes out as +180 in either direction, so callers cannot tell the
        // direction from the sign there.
        float from, to, expected;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180},  {0, -180, 180},
                 {180, 0, 180}, {0, 720, 0},    {-90, 90, 180}, {45, 46, 1}};
    for (auto c : cases)
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.expected, 1e-4f) << c.from << "->" << c.to;
}

TEST(MathHelpers, LerpAngleWrapsButLeavesTheResultUnwrapped) {
    // Handlebar and lean angles move towards the target through 0, not the long way round.
    expectTable("LerpAngle", LerpAngle,
                {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {350, 10, 2, 370}, {0, 90, -1, 0}});
    // From 350 to 10 is +20: a step of 5 gives 355, while a step of 30 reaches the target and
    // returns 10 itself, not 370. From 10 to 340 is -30, so a step of 10 gives 0.
    expectTable("MoveTowardsAngle", MoveTowardsAngle,
                {{350, 10, 5, 355}, {350, 10, 30, 10}, {10, 340, 10, 0}});
}

TEST(MathHelpers, SmoothDampFollowsTheCriticallyDampedStep) {
    float velocity = 0;
    // The tolerance is tight enough to fix the decay factor: 10 - 12 * f = 0.172634 means f is
    // about 0.81895. The exact exp(-0.2) is 0.81873 and would give about 0.1752, which fails.
    EXPECT_NEAR(SmoothDamp(0, 10, velocity, 1, 0.1f), 0.172634f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275789f, 1e-5f);

    // Repeated steps approach the target from one side and never pass it.
    float value = 0;
    velocity = 0;
    for (int i = 0; i < 200; ++i) {
        const float next = SmoothDamp(value, 10, velocity, 0.3f, 0.02f);
        ASSERT_GE(next, value);
        ASSERT_LE(next, 10);
        value = next;
    }
    EXPECT_NEAR(value, 10, 1e-2f);
}

TEST(MathHelpers, SmoothDampStopsAtTheTargetInsteadOfOvershooting) {
    float velocity = 200;
    // A velocity of 200 for 0.1 s would carry the value 20 units, past the target at 10. It stops
    // there and the velocity is cleared.
    EXPECT_EQ(SmoothDamp(0, 10, velocity, 1, 0.1f), 10);
    EXPECT_EQ(velocity, 0);
    // A paused frame (no time passes) at the target keeps a usable velocity.
    velocity = 3;
    // Distance over time would be 0 / 0 here, and a NaN velocity would spoil each later step.
    EXPECT_EQ(SmoothDamp(5, 5, velocity, 1, 0), 5);
    EXPECT_EQ(velocity, 0);
}

TEST(MathHelpers, SmoothDampMaxSpeedLimitsTheDistanceConsidered) {
    float limited = 0, free = 0;
    const float slow = SmoothDamp(0, 100, limited, 1, 0.1f, 10);
    const float fast = SmoothDamp(0, 100, free, 1, 0.1f);
    // With the change capped at maxSpeed * smoothTime = 10 the step is that of a target at 10.
    EXPECT_NEAR(slow, 0.172634f, 1e-5f);
    EXPECT_GT(fast, slow * 5);
}

TEST(MathHelpers, SmoothDampAngleTurnsTheShortWayRound) {
    float velocity = 0;
    // The target counts as 370, so the value rises slightly above 350; going the long way it would
    // fall.
    EXPECT_NEAR(SmoothDampAngle(350, 10, velocity, 0.5f, 0.02f), 350.058943f, 1e-3f);
    EXPECT_GT(velocity, 0);
}

TEST(MathHelpers, SignClampAndApproximately) {
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-0.5f), -1);
    EXPECT_EQ(Sign(3), 1);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Clamp01(1.5f), 1);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    // The allowed difference grows with the values: 0.5 passes at a million, while 0.001 fails at
    // 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_NEAR(90 * Deg2Rad, 1.5707963f, 1e-6f);
    EXPECT_NEAR(Rad2Deg * Deg2Rad, 1, 1e-6f);
}
