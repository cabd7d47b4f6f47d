/*
 * Checks the friction curve, suspension, drive, brakes and steering of the wheel by stepping a
 * small physics scene and comparing the result with hand calculations. SingleWheel isolates one
 * spring under a vertical load, while Rig puts a 250 kg box on two wheels for the motion tests.
 * Both create the body and wheels in member initialisers and the ground in the constructor; Rig
 * also lets a second pass, so its tests start on settled springs. The tests then set torques,
 * steering or velocity, advance the context and read back rpm, ground hits and poses.
 */
#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/math_helpers.h"
#include "physics_test_context.h"

namespace eng::test {
namespace {

constexpr float kG = 9.81f;

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteAndStaysFlat) {
    // Slip 0.4 gives 1.0 and slip 0.8 gives 0.5, both scaled by the last value, 2.0; hence the
    // expected 2.0 and 1.0 below. A negative slip mirrors the sign.
    const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    EXPECT_EQ(curve.evaluate(0), 0);
    EXPECT_NEAR(curve.evaluate(0.4f), 2.0f, 1e-5f);
    EXPECT_NEAR(curve.evaluate(0.8f), 1.0f, 1e-5f);
    EXPECT_NEAR(curve.evaluate(3.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(curve.evaluate(-0.4f), -2.0f, 1e-5f);
    float last = 0;
    for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
        EXPECT_GT(curve.evaluate(s), last) << s;
        last = curve.evaluate(s);
    }
    for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
        EXPECT_LT(curve.evaluate(s), last + 1e-6f) << s;
        last = curve.evaluate(s);
    }
    // Smooth at the joins: no jump either side of them.
    EXPECT_NEAR(curve.evaluate(0.399f), curve.evaluate(0.401f), 1e-3f);
    EXPECT_NEAR(curve.evaluate(0.799f), curve.evaluate(0.801f), 1e-3f);
}

/// A body held upright that can only move up and down, resting on one wheel.
struct SingleWheel : PhysicsTestContext {
    // Members are initialised before this body runs, so the wheel already exists here. Its mount
    // at 0.5 m equals the radius of 0.3 m plus the travel of 0.2 m, so the spring starts unloaded.
    SingleWheel(float mass, float target) {
        ground();
        body.setMass(mass);
        body.setConstraints(RigidbodyConstraints::FreezePositionX |
                            RigidbodyConstraints::FreezePositionZ |
                            RigidbodyConstraints::FreezeRotation);
        w.suspensionSpring.targetPosition = target;
    }
    // Must stay declared before w, whose initialiser uses it.
    Rigidbody& body = box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    WheelCollider& w = wheel(body, {0, 0, 0});
};

struct SettleCase {
    float mass, target;
};

class WheelSettles : public ::testing::TestWithParam<SettleCase> {};

TEST_P(WheelSettles, AtTheCompressionOfItsLoadAndStopsOscillatingWithinTwoSeconds) {
    const auto [mass, target] = GetParam();
    SingleWheel s(mass, target);
    s.seconds(2);
    // Both start outside the range of the travel, so the first sample replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 50; ++i) {
        s.steps(1);
        ASSERT_TRUE(s.w.isGrounded());
        lo = std::min(lo, s.w.compression());
        hi = std::max(hi, s.w.compression());
    }
    // The spring carries the weight, and its rest point is shifted by the target share of the 0.2
    // m travel. For 200 kg and target 0.5 that is 200 * 9.81 / 35000 + 0.1 = 0.156 m.
    const float expected = mass * kG / 35000 + target * 0.2f;
    EXPECT_NEAR(s.w.compression(), expected, 0.03f * mass * kG / 35000);
    EXPECT_LT(hi - lo, 0.0005f);
    WheelHit hit;
    ASSERT_TRUE(s.w.getGroundHit(hit));
    EXPECT_NEAR(hit.force, mass * kG, 0.03f * mass * kG);
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
}

// The expected compressions run from 0.0056 m (20 kg) to 0.156 m (200 kg, target 0.5), so no case
// reaches the 0.2 m end of the travel, where the spring formula would stop holding.
INSTANTIATE_TEST_SUITE_P(Loads, WheelSettles,
                         ::testing::Values(SettleCase{100, 0}, SettleCase{200, 0},
                                           SettleCase{500, 0}, SettleCase{200, 0.5f},
                                           SettleCase{20, 0}));

/// A two-wheeled rig like the bike: a box with a front and a rear wheel, roll locked.
struct Rig : PhysicsTestContext {
    explicit Rig(RigidbodyConstraints locks = RigidbodyConstraints::FreezeRotationZ) {
        ground();
        body.setMass(250);
        body.setConstraints(locks);
        seconds(1);
    }
    float speed() const { return body.velocity().magnitude(); }
    // Signed, unlike speed(): rolling backwards gives a negative value.
    float forwardSpeed() const { return Vector3::Dot(body.velocity(), body.transform().forward()); }
    /// Spin that matches rolling at the body's speed without slip, revolutions per minute.
    float rollingRpm() const { return forwardSpeed() / (2 * math::Pi * 0.3f) * 60; }

    Rigidbody& body = box({0, 0.75f, 0}, {0.4f, 0.5f, 2.0f});
    WheelCollider& front = wheel(body, {0, -0.25f, 0.8f}, "Front");
    WheelCollider& rear = wheel(body, {0, -0.25f, -0.8f}, "Rear");
};

TEST(WheelCollider, RigUnderMotorTorqueAcceleratesAndRollsAtItsGroundSpeed) {
    Rig rig;
    ASSERT_TRUE(rig.front.isGrounded() && rig.rear.isGrounded());
    // 400 / 0.3 gives 1333 N at the ground. A wheel of inertia 45 resists like 45 / 0.3² = 500 kg,
    // so about 1250 kg is moved at 1.07 m/s², well above the 0.5 asked for per second.
    rig.rear.motorTorque = 400;
    float last = rig.forwardSpeed();
    for (int second = 0; second < 3; ++second) {
        rig.seconds(1);
        EXPECT_GT(rig.forwardSpeed(), last + 0.5f) << second;
        last = rig.forwardSpeed();
        EXPECT_GE(rig.rear.rpm(), rig.rollingRpm());  // the driven wheel spins a little ahead
    }
    // Drive needs slip, so the wheels are compared with the ground speed only after a second of
    // coasting.
    rig.rear.motorTorque = 0;
    rig.seconds(1);
    ASSERT_GT(rig.forwardSpeed(), 2);
    EXPECT_NEAR(rig.front.rpm(), rig.rollingRpm(), 0.05f * rig.rollingRpm());
    EXPECT_NEAR(rig.rear.rpm(), rig.rollingRpm(), 0.05f * rig.rollingRpm());
}

TEST(WheelCollider, LargeBrakeTorqueStopsTheWheelAndThenTheRigWithoutTurningRound) {
    Rig rig;
    rig.rear.motorTorque = 3000;
    rig.seconds(4);
    rig.rear.motorTorque = 0;
    rig.seconds(2);
    ASSERT_GT(rig.forwardSpeed(), 3);
    ASSERT_GT(rig.front.rpm(), 0.5f * rig.rollingRpm());  // rolling, a little behind
    // With inertia 45 this brake can take 160000 / 45 * 0.02 = 71 rad/s, about 679 rpm, in one
    // step. The front wheel therefore has to stop in the first step, and the brake must end at
    // zero rather than reverse the spin.
    rig.front.brakeTorque = rig.rear.brakeTorque = 160000;
    // The spinning rear wheel is down to nothing within a few steps, never past it.
    float last = rig.rear.rpm();
    for (int i = 0; i < 5; ++i) {
        rig.steps(1);
        EXPECT_EQ(rig.front.rpm(), 0);
        EXPECT_GE(rig.rear.rpm(), 0);
        EXPECT_LE(rig.rear.rpm(), last);
        last = rig.rear.rpm();
    }
    EXPECT_EQ(rig.rear.rpm(), 0);
    float furthest = rig.body.position().z;
    for (int i = 0; i < 150; ++i) {
        rig.steps(1);
        ASSERT_EQ(rig.rear.rpm(), 0) << i;
        furthest = std::max(furthest, rig.body.position().z);
        // It rocks on its springs as it stops, but never rolls back.
        ASSERT_GT(rig.body.position().z, furthest - 0.01f) << i;
    }
    EXPECT_LT(rig.speed(), 0.02f);
    const Vector3 stopped = rig.body.position();
    // Five more seconds show that the locked wheels hold the rig and do not let it creep.
    rig.seconds(5);
    EXPECT_LT(Vector3::Distance(rig.body.position(), stopped), 0.01f);
}

TEST(WheelCollider, BikeValuesStayStillAtTheFixedStep) {
    Rig rig;
    rig.front.brakeTorque = rig.rear.brakeTorque = 160000;
    const Vector3 start = rig.body.position();
    float highest = 0;
    for (int i = 0; i < 500; ++i) {
        rig.steps(1);
        highest = std::max(highest, std::fabs(rig.body.velocity().y));
    }
    EXPECT_LT(highest, 0.01f);
    EXPECT_LT(Vector3::Distance(rig.body.position(), start), 0.005f);
}

TEST(WheelCollider, SidewaysSlideGivesALateralForceThatFollowsTheCurve) {
    // Rotation is locked entirely, so the side force cannot turn the rig and change the slip being
    // measured.
    Rig rig(RigidbodyConstraints::FreezeRotation);
    const WheelFrictionCurve& curve = rig.front.sidewaysFriction;
    const float slips[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f, 0.7f};
    float peak = 0, peakSlip = 0;
    for (float s : slips) {
        // The speed stays 10 m/s and s is its sideways share: for 0.2 the rig moves 9.80 m/s
        // forward and 2 m/s to the right. Setting it again for every slip removes what the
        // previous step slowed.
        const Vector3 v = rig.body.transform().forward() * (10 * std::sqrt(1 - s * s)) +
                          rig.body.transform().right() * (10 * s);
        rig.body.setVelocity(v);
        rig.steps(1);
        WheelHit fh, rh;
        ASSERT_TRUE(rig.front.getGroundHit(fh) && rig.rear.getGroundHit(rh));
        EXPECT_NEAR(fh.sidewaysSlip, s, 0.01f);
        // The force is recovered from the velocity change of one 0.02 s step and the mass of 250
        // kg. It is negated below because friction opposes the slide; a ratio of 1 under the
        // resting load of 2452.5 N would change the velocity by 0.196 m/s.
        const float lateral =
            Vector3::Dot(rig.body.velocity() - v, rig.body.transform().right()) * 250 / 0.02f;
        const float ratio = -lateral / (fh.force + rh.force);
        EXPECT_NEAR(ratio, curve.evaluate(s), 0.05f * curve.evaluate(s)) << s;
        if (ratio > peak) {
            peak = ratio;
            peakSlip = s;
        }
    }
    EXPECT_FLOAT_EQ(peakSlip, 0.2f);
}

TEST(WheelCollider, SteeringTurnsTheRig) {
    Rig rig;
    rig.body.setVelocity(rig.body.transform().forward() * 8);
    rig.front.steerAngle = 15;
    rig.seconds(2);
    // Positive steering turns towards +x: the heading swings round to the right.
    EXPECT_GT(rig.body.transform().eulerAngles().y, 10);
    // The upper bound rejects a left turn, which would fail whether it read as -10 or as 350
    // degrees.
    EXPECT_LT(rig.body.transform().eulerAngles().y, 180);
    EXPECT_GT(rig.body.position().x, 0.5f);
}

TEST(WheelCollider, ReportsNoGroundInTheAirAndSpinsFreely) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.box({0, 10, 0});
    // Without gravity the body stays at 10 m, so the wheel centre can be checked exactly: 10 - 0.2
    // = 9.8.
    body.setUseGravity(false);
    WheelCollider& w = ctx.wheel(body, {0, 0, 0});
    w.motorTorque = 450;  // inertia 45: 10 rad/s each second
    ctx.seconds(1);
    EXPECT_FALSE(w.isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w.getGroundHit(hit));
    EXPECT_NEAR(w.rpm(), 10 * 60 / (2 * math::Pi), 0.5f);
    Vector3 centre;
    Quaternion turn;
    w.getWorldPose(centre, turn);
    EXPECT_TRUE(Vector3::approx(centre, {0, 9.8f, 0}, 1e-4f));  // hanging at full travel
}

}  // namespace
}  // namespace eng::test
