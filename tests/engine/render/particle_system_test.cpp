/*
 * Runs particle emitters through whole engine frames of a sixtieth of a second and checks how many
 * particles were emitted, how many are alive and where they are. Rates and lifetimes are picked so
 * that the counts can be worked out by hand. An emitter plays from its creation, so most tests
 * just set fields and let time pass.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/platform/random.h"
#include "engine/time/time.h"
#include "tests/engine/render/render_test_fixture.h"

namespace eng {
namespace {

class ParticleSystemTest : public test::RenderTest {
  protected:
    ParticleSystem& emitter(float rate, float lifetime) {
        GameObject& g = GameObject::create("Dust");
        ParticleSystem& ps = g.addComponent<ParticleSystem>();
        ps.emissionRate = rate;
        ps.startLifetime = lifetime;
        return ps;
    }
    // Rounds to whole frames, so 0.5 s is 30 frames and a small float error cannot lose one.
    void seconds(float s) { frame(static_cast<int>(std::lround(s * 60))); }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhileEmissionIsOn) {
    ParticleSystem& ps = emitter(10, 5);
    seconds(1);
    EXPECT_EQ(ps.emittedCount(), 10);
    EXPECT_EQ(ps.particleCount(), 10);
    seconds(2);
    EXPECT_EQ(ps.emittedCount(), 30);
}

TEST_F(ParticleSystemTest, EmissionOffEmitsNothingAndLetsParticlesLiveOut) {
    ParticleSystem& ps = emitter(10, 2);
    seconds(1);
    ps.emissionEnabled = false;
    // At 1.5 s even the oldest particle is younger than its 2 s lifetime. Two more seconds outlast
    // the youngest, born at about 1 s.
    seconds(0.5f);
    EXPECT_EQ(ps.emittedCount(), 10);
    EXPECT_EQ(ps.particleCount(), 10);
    seconds(2);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.emissionEnabled = true;
    // Ten more make 20: the 2.5 s with emission off leave no backlog to catch up on.
    seconds(1);
    EXPECT_EQ(ps.emittedCount(), 20);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesIt) {
    ParticleSystem& ps = emitter(10, 1);
    seconds(0.5f);
    const int before = ps.particleCount();
    Time::setTimeScale(0);
    // With time running, 3 s would both emit new particles and end the old ones, whose lifetime is
    // 1 s.
    seconds(3);
    EXPECT_EQ(ps.particleCount(), before);
    // The scale is set through a static call, so it is put back here.
    Time::setTimeScale(1);
}

TEST_F(ParticleSystemTest, StopsAtMaxParticlesAndAfterOneCycleWhenNotLooping) {
    // At 100 a second this would reach 300 in 3 s. The 10 s lifetime means no place comes free
    // under the cap of 25.
    ParticleSystem& capped = emitter(100, 10);
    capped.maxParticles = 25;
    ParticleSystem& once = emitter(10, 10);
    once.looping = false;
    once.duration = 1;
    seconds(3);
    EXPECT_EQ(capped.particleCount(), 25);
    EXPECT_EQ(once.emittedCount(), 10);
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(ParticleSystemTest, StopAndPlayWithABurst) {
    ParticleSystem& ps = emitter(0, 1);
    ps.burstCount = 7;
    ps.stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    // The burst appears at once, before any frame has run.
    ps.play();
    EXPECT_EQ(ps.particleCount(), 7);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindLocalOnesFollow) {
    // A rate of 60 gives one particle in a single frame. Without speed or radius it stays exactly
    // where it was born.
    ParticleSystem& world = emitter(60, 5);
    world.simulationSpace = SimulationSpace::World;
    world.startSpeed = 0;
    world.shapeRadius = 0;
    world.transform().setPosition({10, 0, 0});
    frame();
    ASSERT_EQ(world.particleCount(), 1);
    EXPECT_EQ(world.particles()[0].position, Vector3(10, 0, 0));
    // With emission off, the first particle remains the only one to compare.
    world.emissionEnabled = false;
    world.transform().setPosition({-10, 0, 0});
    frame();
    EXPECT_EQ(world.particles()[0].position, Vector3(10, 0, 0));
    // Local particles are kept relative to the object and drawn with its matrix.
    ParticleSystem& local = emitter(60, 5);
    local.startSpeed = 0;
    local.shapeRadius = 0;
    frame();
    EXPECT_EQ(local.particles()[0].position, Vector3::zero());
}

TEST_F(ParticleSystemTest, LeavesTheSharedRandomSequenceAlone) {
    Random::seed(42);
    const float expected = [] {
        Random::seed(42);
        return Random::value();
    }();
    Random::seed(42);
    emitter(600, 1);
    seconds(1);
    // Had the 600 particles drawn on the shared sequence, its first value after the seed would be
    // used up by now.
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(ParticleSystemTest, IsDrawnWithItsCountInTheFrame) {
    camera("Camera", 0);
    emitter(30, 5);
    seconds(1);
    ASSERT_EQ(render().lastFrame().particles.size(), 1u);
    EXPECT_EQ(render().stats().particles, 30);
}

}  // namespace
}  // namespace eng
