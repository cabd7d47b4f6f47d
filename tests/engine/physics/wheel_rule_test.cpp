// The end of the suspension's travel: a landing that the spring and damper cannot take within
// the travel meets a solid stop instead of sinking the wheel into the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "physics_test_context.h"

namespace eng::test {
namespace {

struct LandingCase {
    const char* name;
    float mass;
    float speed;  // downward, metres per second, with the wheel at the top of its travel
};

class WheelBumpStopTest : public ::testing::TestWithParam<LandingCase> {};

TEST_P(WheelBumpStopTest, AHardLandingStopsAtTheEndOfTheTravel) {
    const auto [name, mass, speed] = GetParam();
    PhysicsTestContext ctx;
    ctx.ground();
    // A small body, so that nothing but the wheel holds it up until it reaches the ground.
    Rigidbody& body = ctx.box({0, 0.5f, 0}, {0.05f, 0.05f, 0.05f}, mass);
    body.setConstraints(RigidbodyConstraints::FreezePositionX |
                        RigidbodyConstraints::FreezePositionZ |
                        RigidbodyConstraints::FreezeRotation);
    WheelCollider& w = ctx.wheel(body, {0, 0, 0});
    w.suspensionSpring = {35000, 500, 0};  // carries the load, too soft to take the landing
    body.setVelocity({0, -speed, 0});

    float lowest = body.position().y;
    bool reachedTheEnd = false;
    for (int i = 0; i < 100; ++i) {
        ctx.steps(1);
        lowest = std::min(lowest, body.position().y);
        reachedTheEnd = reachedTheEnd || w.compression() >= 0.2f - 1e-6f;
    }
    ASSERT_TRUE(reachedTheEnd);
    // The mount point is the body's centre: at the end of the travel it is the wheel's radius
    // (0.3 m) above the ground. The stop acts at the next step, so the landing may pass the end
    // by one step of its speed, no more.
    EXPECT_GT(lowest, 0.3f - speed * PhysicsTestContext::kStep - 0.01f);
    EXPECT_TRUE(w.isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Landings, WheelBumpStopTest,
                         ::testing::Values(LandingCase{"heavy", 400, 6},
                                           LandingCase{"middle", 200, 8},
                                           LandingCase{"light_and_fast", 100, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::test
