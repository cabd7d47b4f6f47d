/*
 * Checks that ResetVehicle stands a tipped, slow vehicle upright a little above and ahead of where
 * it was, and leaves a fast or frozen one as it is. Each case builds a rigid body in a physics
 * context, gives it a pose and a speed, and compares the returned answer and the state of the body
 * with what the case expects. A second test calls the same method by name on an object that has no
 * body.
 */
#include "engine/kits/vehicle_reset.h"

#include <gtest/gtest.h>

#include "engine/core/operation_registry.h"
#include "engine/platform/log.h"
#include "tests/engine/physics/physics_test_context.h"
#include "tests/support/engine_test.h"

namespace eng::test {
namespace {

class VehicleResetTest : public tj::test::EngineTest {
  protected:
    PhysicsTestContext ctx;
};

TEST_F(VehicleResetTest, SetsASlowVehicleUprightAboveAndAheadAndLeavesAFastOrFrozenOneAlone) {
    struct Case {
        const char* what;
        Vector3 euler;
        Vector3 velocity;
        bool frozen;
        bool resets;
    };
    // The limit is a total speed of 5, and reaching it already refuses the reset: {3, 0, 4} has
    // length 5, while 4.9 still passes. With a pitch of -90 the vehicle's forward axis points
    // straight up, so the heading of 30 cannot be read from its ground direction.
    const Case cases[] = {
        {"on its side, at rest", {0, 30, 90}, {0, 0, 0}, false, true},
        {"upside down, rolling slowly", {0, 200, 180}, {1, 0, 2}, false, true},
        {"standing on its tail", {-90, 30, 0}, {0, 0, 0}, false, true},
        {"just under the speed", {10, 300, 40}, {0, 0, 4.9f}, false, true},
        {"at the speed", {0, 30, 90}, {3, 0, 4}, false, false},
        {"fast", {0, 30, 90}, {0, 0, 20}, false, false},
        {"frozen", {0, 30, 90}, {0, 0, 0}, true, false},
    };
    const Vector3 start{2, 1, -4};
    for (const Case& c : cases) {
        Rigidbody& body = ctx.box(start, {1, 1, 2}, 150, "Bike");
        auto& reset = body.gameObject().addComponent<VehicleReset>();
        const Quaternion tilted = Quaternion::Euler(c.euler);
        body.setRotation(tilted);
        body.setVelocity(c.velocity);
        body.setAngularVelocity({1, 2, 0});
        // Freezing comes last, after the velocities have been set on a body that can still move.
        body.setIsKinematic(c.frozen);
        // Read back from the body instead of taken from the case, since freezing it may have
        // changed what it reports.
        const Vector3 velocityBefore = body.velocity();

        EXPECT_EQ(reset.ResetVehicle(), c.resets) << c.what;

        if (c.resets) {
            // The offset is 3 up and 3 along the world's z axis whatever the heading: the case
            // turned by 200 degrees is also expected at {2, 4, -1}.
            const Vector3 placed = start + Vector3{0, 3, 3};
            // Only the turn about the vertical axis is kept; pitch and roll go to zero.
            const Quaternion upright = Quaternion::Euler(0, c.euler.y, 0);
            EXPECT_TRUE(Vector3::approx(body.position(), placed)) << c.what;
            EXPECT_TRUE(Vector3::approx(body.transform().position(), placed)) << c.what;
            EXPECT_LT(Quaternion::Angle(body.rotation(), upright), 0.05f) << c.what;
            EXPECT_EQ(body.velocity(), Vector3::zero()) << c.what;
            EXPECT_EQ(body.angularVelocity(), Vector3::zero()) << c.what;
            EXPECT_FALSE(body.isKinematic()) << c.what << ": released at once";
            // One step shows that physics has taken over the new pose and does not pull the body
            // back to the old one.
            ctx.steps(1);
            EXPECT_NEAR(body.position().y, placed.y, 0.05f) << c.what << ": falls from there";
            EXPECT_NEAR(body.position().z, placed.z, 1e-3f) << c.what;
        } else {
            EXPECT_TRUE(Vector3::approx(body.position(), start)) << c.what;
            EXPECT_LT(Quaternion::Angle(body.rotation(), tilted), 0.05f) << c.what;
            EXPECT_EQ(body.velocity(), velocityBefore) << c.what;
            EXPECT_EQ(body.isKinematic(), c.frozen) << c.what;
        }
        // The next case puts its body at the same start, so this one has to be gone first or the
        // two would collide.
        GameObject::destroy(&body.gameObject());
        ctx.steps(1);
    }
}

TEST_F(VehicleResetTest, ASceneBindingReachesItAndAnObjectWithoutABodyOnlyGetsAWarning) {
    auto& reset = GameObject::create("Cart").addComponent<VehicleReset>();
    const auto* binding = OperationRegistry::find(typeid(VehicleReset), "ResetVehicle");
    ASSERT_TRUE(binding);
    LogCapture log;
    binding->call(reset, {});
    EXPECT_TRUE(log.contains("VehicleReset on 'Cart': its object has no Rigidbody to reset.",
                             LogLevel::Warning));
    // The call must return after the warning without moving the object by the usual offset.
    EXPECT_EQ(reset.transform().position(), Vector3::zero());
}

}  // namespace
}  // namespace eng::test
