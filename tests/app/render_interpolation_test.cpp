#include "app/render_interpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/render_system.h"
#include "engine/time/time.h"
#include "tests/support/engine_test.h"

namespace {

class RenderInterpolationTest : public tj::test::EngineTest {
  protected:
    eng::Engine engine;
};

// At a time scale of 0.1 a 60 fps frame is a tenth of a fixed step: physics moves the body on
// one frame in ten, and the drawn pose must move on every one of them.
TEST_F(RenderInterpolationTest, SlowMotionDrawsABodyFurtherOnEveryFrame) {
    eng::RenderSystem& render = eng::RenderSystem::current();
    tj::installPhysicsInterpolation(render);
    eng::GameObject& ball = eng::GameObject::create("Ball");
    ball.addComponent<eng::SphereCollider>();
    auto& body = ball.addComponent<eng::Rigidbody>();
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    engine.runFrame(1.0f / 60);
    eng::Time::setTimeScale(0.1f);

    std::vector<float> drawn;
    for (int frame = 0; frame < 40; ++frame) {
        engine.runFrame(1.0f / 60);
        drawn.push_back(render.drawMatrix(ball.transform()).multiplyPoint3x4({0, 0, 0}).x);
    }
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GT(drawn[i], drawn[i - 1]) << "frame " << i;
    // Evenly spaced: a metre per second at a tenth of the speed, 1/600 m a frame.
    EXPECT_NEAR(drawn.back() - drawn.front(), 39.0f / 600, 2e-3f);
}

}  // namespace
