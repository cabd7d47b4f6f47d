/*
 * Checks how a Rigidbody moves under gravity, forces, queued moves and teleports, and how its pose
 * stays in agreement with the Transform of its object. Tests set up a body in a
 * PhysicsTestContext, change it through the body or the Transform, advance the world by steps of
 * 0.02 s and compare the outcome with hand-worked numbers. Much depends on when a change shows: a
 * teleport can be read back at once, while movePosition on a kinematic body waits for the next
 * step. The balls start without gravity, so their speed changes through what a test does to them.
 */
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <string>

#include "physics_test_context.h"

namespace eng::test {
namespace {

TEST(Rigidbody, FreeFallOverOneSecondMatchesHalfGTSquared) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.box({0, 100, 0});
    ctx.seconds(1.0f);
    const float fallen = 100 - body.position().y;
    const float expected = 0.5f * 9.81f * 1.0f * 1.0f;
    // One percent is about 0.05 m. Adding gravity to the speed first and then moving by the new
    // speed, over 50 steps of 0.02 s, would fall 9.81 * 0.0004 * 1275 = 5.00 m instead of 4.905 m
    // and miss this limit.
    EXPECT_NEAR(fallen, expected, 0.01f * expected);
    EXPECT_NEAR(body.velocity().y, -9.81f, 0.01f * 9.81f);
}

TEST(Rigidbody, VelocitySetRightAfterLeavingKinematicIsKept) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.box({0, 100, 0});
    body.setIsKinematic(true);
    ctx.steps(2);
    // No step runs between this and setVelocity, so the switch back to dynamic must not wipe the
    // new speed when the next step comes.
    body.setIsKinematic(false);
    body.setVelocity({5, 0, 0});  // in the same frame, as a crash throws the rider
    ctx.steps(1);
    EXPECT_NEAR(body.velocity().x, 5.0f, 1e-3f);
    // One step at 5 m/s is 0.1 m, so the speed also moved the body in that same step.
    EXPECT_GT(body.position().x, 0.09f);
}

TEST(Rigidbody, BoxAtRestOnGroundDriftsLessThanOneMillimetreInTenSeconds) {
    PhysicsTestContext ctx;
    ctx.ground();
    Rigidbody& body = ctx.box({0, 0.5f, 0});
    // The first step lets the contact form, so the drift is measured from the settled position
    // rather than from where the box was placed.
    ctx.steps(1);
    const Vector3 start = body.position();
    ctx.seconds(10);
    EXPECT_LT(Vector3::Distance(body.position(), start), 0.001f);
    // The Transform has to show the same place as the body after the steps.
    EXPECT_TRUE(Vector3::approx(body.transform().position(), body.position(), 1e-5f));
}

struct ForceCase {
    ForceMode mode;
    float expectedVelocity;  // after one step, for a 10 along x on a 2 kg body
};

class RigidbodyForces : public ::testing::TestWithParam<ForceCase> {};

TEST_P(RigidbodyForces, ChangeVelocityByTheirMode) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    // A mass other than 1 separates the modes that divide by mass from those that don't.
    body.setMass(2);
    body.addForce({10, 0, 0}, GetParam().mode);
    ctx.steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedVelocity, 1e-4f);
}

// For a push of 10 on 2 kg: Force gives 10 / 2 * 0.02 = 0.1, Acceleration 10 * 0.02 = 0.2, Impulse
// 10 / 2 = 5 and VelocityChange 10. The first two are spread over the step's time; the last two
// are not.
INSTANTIATE_TEST_SUITE_P(Modes, RigidbodyForces,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST(Rigidbody, ContinuousForcesAddedBetweenStepsAreSummedOnce) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    body.addForce({30, 0, 0});
    body.addForce({20, 0, 0});
    ctx.steps(1);
    // 30 + 20 = 50, which over 0.02 s on a 1 kg ball gives 1 m/s. If the forces stayed on the
    // body, the second step would bring it to 2 m/s.
    EXPECT_NEAR(body.velocity().x, 50 * 0.02f, 1e-4f);
    ctx.steps(1);  // the forces were used up by the step
    EXPECT_NEAR(body.velocity().x, 50 * 0.02f, 1e-4f);
}

TEST(Rigidbody, ForceAtAPointAlsoTurnsTheBody) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    // The torque is the cross product of arm and push, (1, 0, 0) x (0, 0, 10) = (0, -10, 0), so
    // the spin is about y alone. The results are read without a step, because an impulse changes
    // the velocities at once.
    body.addForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().z, 10, 1e-4f);
    EXPECT_GT(body.angularVelocity().magnitude(), 0.1f);
    EXPECT_NEAR(body.angularVelocity().x, 0, 1e-5f);
    EXPECT_NEAR(body.angularVelocity().z, 0, 1e-5f);
}

TEST(Rigidbody, FrozenLocalRotationAxisDoesNotTurn) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    body.transform().setRotation(Quaternion::Euler(0, 90, 0));
    ctx.steps(1);
    body.setConstraints(RigidbodyConstraints::FreezeRotationZ);
    // The body's local z points along world x here.
    body.addTorque({5, 0, 0}, ForceMode::Impulse);
    // World y is not the frozen axis. This second push shows that the constraint stops one axis
    // and leaves the others free to turn.
    body.addTorque({0, 5, 0}, ForceMode::Impulse);
    ctx.steps(5);
    EXPECT_NEAR(body.angularVelocity().x, 0, 1e-4f);
    EXPECT_GT(body.angularVelocity().y, 0.1f);
}

TEST(Rigidbody, MovePositionTakesEffectAtTheNextStep) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    body.setIsKinematic(true);
    ctx.steps(1);
    body.movePosition({1, 0, 0});
    // On a kinematic body the move is a target for the next step, so the position still reads the
    // old place. A dynamic body behaves differently, as
    // DynamicBodyMovedByOneComponentIsSeenThereByTheNext shows.
    EXPECT_NEAR(body.position().x, 0, 1e-6f);
    ctx.steps(1);
    EXPECT_NEAR(body.position().x, 1, 1e-5f);
    EXPECT_NEAR(body.transform().position().x, 1, 1e-5f);
}

TEST(Rigidbody, KinematicBodyPushesADynamicOne) {
    PhysicsTestContext ctx;
    Rigidbody& pusher = ctx.box({0, 0, 0}, {1, 1, 1}, 1, "Pusher");
    pusher.setIsKinematic(true);
    Rigidbody& pushed = ctx.ball({1.2f, 0, 0}, {});
    ctx.steps(1);
    for (int i = 1; i <= 25; ++i) {
        // 0.04 m per step of 0.02 s is 2 m/s. After 25 steps the pusher's front face has gone from
        // x = 0.5 to 1.5, well past the ball's starting centre at 1.2.
        pusher.movePosition({0.04f * i, 0, 0});
        ctx.steps(1);
    }
    EXPECT_GT(pushed.position().x, 1.4f);
}

TEST(Rigidbody, CentreOfMassMovesWithoutMovingTheObject) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 5, 0}, {});
    // The spin turns the body by 0.04 rad in one step, so the last check can tell an offset
    // rotated with the body from one left in world axes.
    body.setAngularVelocity({0, 2, 0});
    ctx.steps(1);
    const Vector3 before = body.position();
    body.setCenterOfMass({0.5f, 0, 0});
    // The reported position belongs to the object, not to its centre of mass, so shifting that
    // centre must leave it where it was.
    EXPECT_TRUE(Vector3::approx(body.position(), before, 1e-5f));
    EXPECT_TRUE(Vector3::approx(body.worldCenterOfMass() - body.position(),
                                body.rotation() * Vector3(0.5f, 0, 0), 1e-5f));
}

TEST(Rigidbody, SleepingBodyWakesWhenPushed) {
    PhysicsTestContext ctx;
    ctx.ground();
    Rigidbody& body = ctx.box({0, 0.5f, 0});
    ctx.seconds(4);
    ASSERT_TRUE(body.isSleeping());
    body.addForce({0, 0, 200});
    // Checked before any step: adding the force is itself what wakes the body.
    EXPECT_FALSE(body.isSleeping());
    ctx.steps(10);
    EXPECT_GT(body.position().z, 0.01f);
}

// Covers the two ways to lift a sleeping box: by its Transform, and by movePosition on the body.
TEST(Rigidbody, SleepingBodyWakesWhenMoved) {
    for (int how = 0; how < 2; ++how) {
        PhysicsTestContext ctx;
        ctx.ground();
        Rigidbody& body = ctx.box({0, 0.5f, 0});
        ctx.seconds(4);
        ASSERT_TRUE(body.isSleeping());
        if (how == 0)
            body.transform().setPosition({0, 3, 0});
        else
            body.movePosition({0, 3, 0});
        ctx.steps(1);
        EXPECT_FALSE(body.isSleeping()) << how;
        // 0.3 s of free fall is about 0.44 m. A box that was moved but stayed asleep would still
        // hang at y = 3.
        ctx.seconds(0.3f);
        EXPECT_LT(body.position().y, 2.9f) << how;  // falling again
    }
}

TEST(Rigidbody, SettingTheTransformTeleportsTheBody) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {1, 0, 0});
    ctx.steps(1);
    body.transform().setPosition({10, 0, 0});
    // Read after the Transform was set but before the step. The count rising by one afterwards
    // shows that the step is where the change is taken over.
    const auto before = ctx.world().teleportCount();
    ctx.steps(1);
    EXPECT_EQ(ctx.world().teleportCount(), before + 1);
    // The teleport to x = 10, then one step at 1 m/s adds 0.02. The velocity survives the jump.
    EXPECT_NEAR(body.position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1, 1e-4f);
}

TEST(Rigidbody, BodyWithoutEnabledCollidersTouchesNothingButStillFalls) {
    // A seated rider: its body sits inside the bike's box with its only collider switched off.
    for (bool kinematic : {true, false}) {
        PhysicsTestContext ctx;
        ctx.ground();
        Rigidbody& bike = ctx.box({0, 0.5f, 0}, {2, 1, 1}, 100, "Bike");
        auto& bikeEars = bike.gameObject().addComponent<Listener>();
        auto& volumeEars =
            ctx.trigger({0, 0.5f, 0}, {4, 4, 4}, "Volume").gameObject().addComponent<Listener>();
        Rigidbody& rider = ctx.box({0, 0.6f, 0}, {0.3f, 0.3f, 0.3f}, 70, "Rider");
        rider.setIsKinematic(kinematic);
        // The body stays in the simulation; what it loses is its shape, and with that its contacts
        // and trigger overlaps.
        rider.getComponent<BoxCollider>()->setEnabled(false);
        auto& riderEars = rider.gameObject().addComponent<Listener>();
        ctx.steps(1);
        const Vector3 bikeStart = bike.position();
        ctx.seconds(1);
        // The rider's box overlaps the bike's. If it still counted, the solver would push the two
        // apart and the bike would leave its place.
        EXPECT_LT(Vector3::Distance(bike.position(), bikeStart), 0.001f) << kinematic;
        EXPECT_EQ(bikeEars.collisions, 1) << kinematic;  // the ground only
        EXPECT_EQ(volumeEars.enters, std::vector<std::string>{"Bike"}) << kinematic;
        EXPECT_TRUE(riderEars.enters.empty()) << kinematic;
        // The dynamic rider has been falling for 1 + 50 steps, hence the 1.02 s in the expected
        // height: 0.6 - 0.5 * 9.81 * 1.02 * 1.02, about -4.5.
        EXPECT_EQ(riderEars.collisions, 0) << kinematic;
        // A dynamic one falls through the ground; a kinematic one stays where it was put.
        EXPECT_NEAR(rider.position().y, kinematic ? 0.6f : 0.6f - 0.5f * 9.81f * 1.02f * 1.02f,
                    0.05f)
            << kinematic;
    }
}

// Runs every pairing of dynamic or kinematic body with a teleport through the Transform or through
// the body. The rule is the same for all four: the last request wins, whether it was a move or a
// teleport.
TEST(Rigidbody, TeleportCancelsMovesQueuedBeforeItButNotAfter) {
    const Vector3 respawn{5, 0, 0};
    const Quaternion respawnTurn = Quaternion::Euler(0, 90, 0), tilt = Quaternion::Euler(0, 0, 45);
    for (bool kinematic : {false, true}) {
        for (bool byTransform : {false, true}) {
            PhysicsTestContext ctx;
            Rigidbody& body = ctx.ball({0, 0, 0}, {});
            body.setIsKinematic(kinematic);
            ctx.steps(1);
            // Sets position and rotation together, so a queued move and a queued turn are both put
            // to the test.
            auto teleport = [&](Vector3 position, Quaternion rotation) {
                if (byTransform) {
                    body.transform().setPosition(position);
                    body.transform().setRotation(rotation);
                } else {
                    body.setPosition(position);
                    body.setRotation(rotation);
                }
            };
            body.movePosition({1, 0, 0});
            body.moveRotation(tilt);
            teleport(respawn, respawnTurn);
            // If the queued moves outlived the teleport, this step would carry the body to x = 1
            // with the tilt instead of leaving it at the respawn pose.
            ctx.steps(1);
            EXPECT_TRUE(Vector3::approx(body.position(), respawn, 1e-4f))
                << kinematic << byTransform;
            EXPECT_LT(Quaternion::Angle(body.rotation(), respawnTurn), 0.1f)
                << kinematic << byTransform;
            // Moves queued after a teleport still happen.
            teleport({7, 0, 0}, respawnTurn);
            // Queued after the second teleport, so it has to replace that pose and not be
            // cancelled along with the earlier moves.
            body.movePosition({8, 0, 0});
            body.moveRotation(tilt);
            ctx.steps(1);
            EXPECT_TRUE(Vector3::approx(body.position(), {8, 0, 0}, 1e-4f))
                << kinematic << byTransform;
            EXPECT_LT(Quaternion::Angle(body.rotation(), tilt), 0.1f) << kinematic << byTransform;
        }
    }
}

struct PoseReaderCase {
    // Also used as the name of the test instance, so it must be unique among the cases and hold
    // only letters, digits or underscores.
    const char* what;
    bool kinematic;
    /// Reads the body and writes back what it read, as a roll correction does.
    void (*read)(Rigidbody& body);
};

class RigidbodyPoseReaders : public ::testing::TestWithParam<PoseReaderCase> {};

// The pose is set on the Transform and then, before any step, read from the body and written back.
// If the body still gave its old pose, the write would put it back at the origin and undo the
// placement.
TEST_P(RigidbodyPoseReaders, SeeThePoseJustSetOnTheTransformAndTheStepStartsFromIt) {
    const PoseReaderCase& c = GetParam();
    const Vector3 placed{2, 1, 0};
    const Quaternion onItsBack = Quaternion::Euler(0, 30, 180);
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {});
    body.setIsKinematic(c.kinematic);
    ctx.steps(1);
    body.transform().setPosition(placed);
    body.transform().setRotation(onItsBack);
    EXPECT_TRUE(Vector3::approx(body.position(), placed, 1e-5f)) << c.what;
    EXPECT_LT(Quaternion::Angle(body.rotation(), onItsBack), 0.01f) << c.what;
    c.read(body);
    // Compares body and Transform with the placed pose. It runs before and after the step, because
    // a stale pose can turn up at either point.
    auto expectPlaced = [&](const char* when) {
        EXPECT_TRUE(Vector3::approx(body.position(), placed, 1e-4f)) << c.what << when;
        EXPECT_TRUE(Vector3::approx(body.transform().position(), placed, 1e-4f)) << c.what << when;
        EXPECT_LT(Quaternion::Angle(body.rotation(), onItsBack), 0.01f) << c.what << when;
        EXPECT_LT(Quaternion::Angle(body.transform().rotation(), onItsBack), 0.01f)
            << c.what << when;
    };
    expectPlaced(", before the step");
    ctx.steps(1);
    expectPlaced(", after the step");
}

// Dynamic bodies go through all four setters; kinematic ones through the two moves, which for them
// are carried out by the step.
INSTANTIATE_TEST_SUITE_P(
    Readers, RigidbodyPoseReaders,
    ::testing::Values(
        PoseReaderCase{"setPosition", false, [](Rigidbody& b) { b.setPosition(b.position()); }},
        PoseReaderCase{"setRotation", false, [](Rigidbody& b) { b.setRotation(b.rotation()); }},
        PoseReaderCase{"moveRotation", false, [](Rigidbody& b) { b.moveRotation(b.rotation()); }},
        PoseReaderCase{"movePosition", false, [](Rigidbody& b) { b.movePosition(b.position()); }},
        PoseReaderCase{"kinematicMoveRotation", true,
                       [](Rigidbody& b) { b.moveRotation(b.rotation()); }},
        PoseReaderCase{"kinematicMovePosition", true,
                       [](Rigidbody& b) { b.movePosition(b.position()); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Rigidbody, DynamicBodyMovedByOneComponentIsSeenThereByTheNext) {
    const Quaternion upright = Quaternion::Euler(0, 30, 0);
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {1, 0, 0});
    body.transform().setRotation(Quaternion::Euler(0, 30, 180));
    ctx.steps(1);
    // On a dynamic body a move places it at once, in the body and in the Transform, so another
    // component that runs before the next step works from the new pose.
    body.moveRotation(upright);
    body.movePosition({5, 0, 0});
    EXPECT_LT(Quaternion::Angle(body.rotation(), upright), 0.01f);
    EXPECT_LT(Quaternion::Angle(body.transform().rotation(), upright), 0.01f);
    EXPECT_TRUE(Vector3::approx(body.position(), {5, 0, 0}, 1e-5f));
    EXPECT_TRUE(Vector3::approx(body.transform().position(), {5, 0, 0}, 1e-5f));
    // The next component, before any step, turns the body on from what it reads.
    body.moveRotation(body.rotation());
    ctx.steps(1);
    EXPECT_LT(Quaternion::Angle(body.rotation(), upright), 0.01f);
    EXPECT_NEAR(body.position().x, 5.02f, 1e-4f) << "placed, and moving on at its speed";
    EXPECT_NEAR(body.velocity().x, 1, 1e-4f);
}

TEST(Rigidbody, RenderPoseInterpolatesBetweenSteps) {
    PhysicsTestContext ctx;
    Rigidbody& body = ctx.ball({0, 0, 0}, {1, 0, 0});
    ctx.steps(3);
    const Pose a = body.previousPose(), b = body.currentPose();
    // The two poses are one step apart, so at 1 m/s they differ by 0.02 m. An alpha of 0.5 has to
    // land halfway between them.
    EXPECT_NEAR(b.position.x - a.position.x, 0.02f, 1e-5f);
    EXPECT_NEAR(body.renderPose(0.5f).position.x, (a.position.x + b.position.x) / 2, 1e-5f);
}

TEST(Rigidbody, SlowMotionLooksSmoothFrameByFrame) {
    for (float scale : {0.1f, 0.05f}) {
        PhysicsTestContext ctx;
        Rigidbody& body = ctx.ball({0, 0, 0}, {1, 0, 0});
        ctx.steps(2);
        Time::setTimeScale(scale);
        float last = body.renderPose(PhysicsWorld::interpolationAlpha()).position.x;
        // At scale 0.1 a frame adds 1/600 s of simulated time, so a 0.02 s step runs about once in
        // 12 frames, and at 0.05 once in 24. Drawing the stepped position directly would stand
        // still in between and then jump 0.02 m; the interpolated one has to advance a little in
        // every frame.
        const float perFrame = scale / 60.0f;  // 1 m/s of scaled time
        for (int frame = 0; frame < 120; ++frame) {
            ctx.engine.runFrame(1.0f / 60.0f);
            const float now = body.renderPose(PhysicsWorld::interpolationAlpha()).position.x;
            EXPECT_NEAR(now - last, perFrame, 0.2f * perFrame)
                << "scale " << scale << " frame " << frame;
            last = now;
        }
    }
}

}  // namespace
}  // namespace eng::test
