/*
 * Runs a small driving scene twice and compares the resulting positions, then checks how frames
 * turn into fixed physics steps. Each scene lives in its own PhysicsTestContext, so the second run
 * begins from a new context rather than from what the first one left.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <vector>

#include "physics_test_context.h"

namespace eng::test {
namespace {

/// A rig driving in a circle, boxes tumbling onto the ground and a trigger in the way.
std::vector<Vector3> runScene() {
    PhysicsTestContext ctx;
    ctx.ground();
    ctx.trigger({0, 1, 6}, {4, 2, 1});
    for (int i = 0; i < 5; ++i)
        ctx.box({-3.0f + 1.2f * static_cast<float>(i), 2.0f + 0.7f * static_cast<float>(i), 4})
            .setAngularVelocity({1, 2, 0.5f * static_cast<float>(i)});
    Rigidbody& body = ctx.box({0, 0.72f, 0}, {0.4f, 0.5f, 2.0f}, 250, "Rig");
    body.setConstraints(RigidbodyConstraints::FreezeRotationZ);
    ctx.wheel(body, {0, -0.25f, 0.8f}, "Front").steerAngle = 10;
    ctx.wheel(body, {0, -0.25f, -0.8f}, "Rear").motorTorque = 800;
    ctx.seconds(3);
    std::vector<Vector3> out;
    for (auto& g : ctx.engine.activeScene().objects())
        if (auto* rb = g->getComponent<Rigidbody>()) out.push_back(rb->position());
    return out;
}

TEST(PhysicsWorld, SameInputsGiveTheSameRunToTheLastBit) {
    const std::vector<Vector3> first = runScene();
    const std::vector<Vector3> second = runScene();
    // Five boxes plus the rig. The count also keeps the comparison below from passing on two empty
    // lists.
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first, second);
}

TEST(PhysicsWorld, TimeScaleZeroRunsNoStepAndAlphaFollowsTheClock) {
    PhysicsTestContext ctx;
    Rigidbody& ball = ctx.ball({0, 0, 0}, {1, 0, 0});
    ctx.steps(1);
    const auto steps = ctx.world().stepCount();
    // Half of a 0.02 s step: too little to run one, so the clock moves alpha to 0.5 instead.
    ctx.engine.runFrame(0.01f);
    EXPECT_EQ(ctx.world().stepCount(), steps);
    EXPECT_NEAR(PhysicsWorld::interpolationAlpha(), 0.5f, 1e-3f);
    Time::setTimeScale(0);
    // A whole second scaled by zero adds no simulated time, so the ball keeps the 0.02 m of its
    // single step.
    ctx.engine.runFrame(1.0f);
    EXPECT_EQ(ctx.world().stepCount(), steps);
    EXPECT_NEAR(ball.position().x, 0.02f, 1e-5f);
}

}  // namespace
}  // namespace eng::test
