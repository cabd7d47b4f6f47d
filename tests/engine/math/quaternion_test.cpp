/*
 * Pins down the rotation conventions and the edge cases of the quaternion type. Rotations are
 * compared by the angle between them and directions by their components, through two helpers that
 * report the actual values on failure. The early tests fix the turning direction and the order of
 * the Euler angles. The later ones build on that and use Euler results as the reference for
 * blending, looking and stepping.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

using eng::Quaternion;
using eng::Vector3;

namespace {

::testing::AssertionResult sameRotation(Quaternion a, Quaternion b, float toleranceDeg = 0.05f) {
    // One rotation has two quaternions, q and -q, so components cannot be compared directly.
    // Reading yaw -170 back as 190, for example, can flip the sign.
    const float angle = Quaternion::Angle(a, b);
    // Written as "within tolerance" so that a NaN angle, for which the comparison is false, ends
    // up as a failure.
    if (angle <= toleranceDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

::testing::AssertionResult near(Vector3 actual, Vector3 expected) {
    if (Vector3::approx(actual, expected, 1e-4f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace

TEST(Quaternion, PositiveAnglesTurnTheLeftHandedWay) {
    // The two-angle cases tell the order apart. For {90, 0, 90}, pitching first would leave right
    // alone and the roll would then turn it up instead of forward.
    struct {
        Vector3 euler, input, expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        // Z before X: right rolls up, then pitches forward.
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        // Z before Y: right rolls up, and yaw leaves up alone.
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        // X before Y: up pitches forward, then yaws right.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(near(Quaternion::Euler(c.euler) * c.input, c.expected))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
    }
}

TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    // The rightmost factor acts first: roll 10 about z, then pitch 20 about x, then yaw 30 about
    // y. Euler takes the same angles in x, y, z order.
    const Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                                Quaternion::AngleAxis(20, Vector3::right()) *
                                Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_TRUE(sameRotation(Quaternion::Euler(20, 30, 10), composed));
}

TEST(Quaternion, EulerAnglesRoundTripIncludingVerticalPitch) {
    // With pitch at 90 or -90, yaw and roll turn about the same line, so the separate angles
    // cannot be recovered. That is why the loop compares the rebuilt rotation and not the three
    // numbers.
    const Vector3 angles[] = {{0, 0, 0},      {10, 20, 30}, {-30, 200, -45}, {45, 0, 100},
                              {89.9f, 10, 5}, {90, 30, 0},  {90, 30, 40},    {-90, 120, 15},
                              {270, 0, 0},    {180, 0, 0},  {0, 359.5f, 0},  {60, -170, 179}};
    for (Vector3 a : angles) {
        const Quaternion q = Quaternion::Euler(a);
        const Vector3 e = q.eulerAngles();
        EXPECT_TRUE(sameRotation(Quaternion::Euler(e), q)) << a.x << ", " << a.y << ", " << a.z;
        // Angles are read back in the range from 0 up to but not including 360, so a pitch of -30
        // comes out as 330.
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 360);
        }
        // Pitch stays within a quarter turn of level. A set pitch of 180 therefore has to come
        // back as another triple, such as (0, 180, 180), which is the same rotation.
        EXPECT_TRUE(e.x <= 90.001f || e.x >= 269.999f) << e.x;
    }
}

TEST(Quaternion, EulerAnglesReadBackTheAnglesOfSimpleRotations) {
    struct {
        // Here the numbers themselves must match. At the vertical pitch in the last case the
        // remaining turn is read as yaw 30 with roll 0.
        Vector3 set, read;
    } cases[] = {{{0, 0, 100}, {0, 0, 100}}, {{0, 0, -60}, {0, 0, 300}},
                 {{-30, 0, 0}, {330, 0, 0}}, {{20, 45, 10}, {20, 45, 10}},
                 {{0, -90, 0}, {0, 270, 0}}, {{90, 30, 0}, {90, 30, 0}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Vector3::approx(Quaternion::Euler(c.set).eulerAngles(), c.read, 0.01f))
            << c.set.x << ", " << c.set.y << ", " << c.set.z;
    }
}

TEST(Quaternion, AngleAxisNormalisesTheAxis) {
    EXPECT_TRUE(sameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    // A zero axis has no direction to normalise; the answer is exactly the identity, whatever the
    // angle.
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, SlerpAndNlerpHitEndpointsMidpointAndTakeTheShortArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b with the opposite sign. Blending towards it without correcting the
    // sign would go the long way round, 270 degrees instead of 90, and miss the 45 degree
    // midpoint.
    const Quaternion bFlipped(-b.x, -b.y, -b.z, -b.w);
    for (auto blend : {&Quaternion::Slerp, &Quaternion::Nlerp}) {
        EXPECT_TRUE(sameRotation(blend(a, b, 0), a));
        EXPECT_TRUE(sameRotation(blend(a, b, 1), b));
        EXPECT_TRUE(sameRotation(blend(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
        EXPECT_TRUE(sameRotation(blend(a, bFlipped, 0.5f), Quaternion::Euler(0, 45, 0)));
        // The blend factor is clamped, so 3 gives b and does not turn past it.
        EXPECT_TRUE(sameRotation(blend(a, b, 3), b));
    }
    // Checked for Slerp alone, because it turns at an even rate: a quarter of 120 is 30.
    // Normalising a straight mix would give about 27.8 degrees here; the two agree at the
    // midpoint.
    EXPECT_TRUE(sameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 120, 0), 0.25f),
                             Quaternion::Euler(0, 30, 0)));
}

TEST(Quaternion, LookRotationPointsForwardWithUpKeptUp) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, -1, 0.5f}, {0, 0.2f, 3}};
    for (Vector3 d : directions) {
        const Quaternion q = Quaternion::LookRotation(d);
        // The directions are not unit length, so the result is compared with the normalised one.
        EXPECT_TRUE(near(q * Vector3::forward(), d.normalized()));
        // Right stays level, so up leans only as far as the forward direction makes it.
        EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-4f);
        EXPECT_GT((q * Vector3::up()).y, 0);
    }
    EXPECT_TRUE(sameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
    // The second argument is the wanted up. It is already at right angles to forward here, so it
    // is reached exactly.
    EXPECT_TRUE(near(Quaternion::LookRotation({0, 0, 1}, {1, 0, 0}) * Vector3::up(), {1, 0, 0}));
    // Looking along the up direction itself still looks where it is told to.
    EXPECT_TRUE(near(Quaternion::LookRotation({0, 3, 0}) * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(near(Quaternion::LookRotation({0, -2, 0}) * Vector3::forward(), Vector3::down()));
    // The same degenerate case with an up given by the caller: forward wins and up is left open.
    EXPECT_TRUE(
        near(Quaternion::LookRotation({1, 0, 0}, {2, 0, 0}) * Vector3::forward(), {1, 0, 0}));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    // The opposite pairs are the hard ones: their cross product is zero and yields no axis. Half a
    // turn about any perpendicular axis will do, so only the resulting direction is checked.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 0, 1}},
                                {{0, 1, 0}, {0, -1, 0}},
                                {{1, 2, 3}, {-3, 0.5f, 1}},
                                {{0, 0, 1}, {0, 0, -2}}};
    for (const auto& p : pairs) {
        EXPECT_TRUE(
            near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()));
    }
}

TEST(Quaternion, InverseAngleAndRotateTowards) {
    const Quaternion q = Quaternion::Euler(30, 70, -20);
    EXPECT_TRUE(sameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-3f));
    EXPECT_TRUE(near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    // Guards the precision of small angles. The cosine of half of 0.01 degrees rounds to 1 in a
    // float, so an arc cosine of the dot product would report 0 and miss the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f,
                1e-3f);

    const Quaternion target = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 30),
                             Quaternion::Euler(0, 30, 0)));
    // The step of 100 is more than the 90 degrees left, so it stops on the target.
    EXPECT_TRUE(
        sameRotation(Quaternion::RotateTowards(Quaternion::identity(), target, 100), target));
}

TEST(Quaternion, ZeroQuaternionNormalisesToIdentity) {
    // Rotation fields that start as all zeros must not turn into NaN.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 0).eulerAngles(), Vector3::zero());
}
