// One physics step of the platform layer: rigs of a body on two wheel colliders driving in
// circles among 500 static boxes, as on a stunt track. The scene is built with the physics
// tests' fixture.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/engine/physics/physics_test_context.h"

namespace {

using eng::test::PhysicsTestContext;

struct TrackScene : PhysicsTestContext {
    TrackScene(int rigs, int statics) {
        ground();
        // Scenery in a grid of 5 m cells, kept clear of the lanes the rigs drive in.
        for (int i = 0; i < statics; ++i)
            staticBox({-60.0f + 5.0f * static_cast<float>(i % 25), 0.5f,
                       40.0f + 5.0f * static_cast<float>(i / 25)},
                      {1, 1, 1}, "Scenery");
        for (int r = 0; r < rigs; ++r) {
            eng::Rigidbody& body = box({-40.0f + 8.0f * static_cast<float>(r % 10), 0.72f,
                                        -20.0f + 12.0f * static_cast<float>(r / 10)},
                                       {0.4f, 0.5f, 2.0f}, 250, "Rig");
            body.setConstraints(eng::RigidbodyConstraints::FreezeRotationZ);
            eng::WheelCollider& front = wheel(body, {0, -0.25f, 0.8f}, "Front");
            eng::WheelCollider& rear = wheel(body, {0, -0.25f, -0.8f}, "Rear");
            front.steerAngle = 12;
            rear.motorTorque = 600;
        }
        seconds(1);
    }
};

void BM_PhysicsStep(benchmark::State& state, int rigs, int statics) {
    TrackScene scene(rigs, statics);
    eng::PhysicsWorld& world = scene.world();
    for (auto _ : state) world.fixedStep(eng::TimeState::kFixedStep);
    state.counters["rigs"] = rigs;
    state.counters["statics"] = statics;
}

BENCHMARK_CAPTURE(BM_PhysicsStep, 1rig_500static, 1, 500)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsStep, 20rigs_500static, 20, 500)->Unit(benchmark::kMicrosecond);

}  // namespace
