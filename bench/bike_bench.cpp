// The bike on its test track: one physics step of the bike controller with the world step
// behind it, and whole headless frames of the track as the game runs them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/physics/physics_world.h"
#include "engine/time/time.h"
#include "game/bike/bike_control.h"
#include "tests/support/ride_fixture.h"

namespace {

/// The ride tests' track, the bike circling on the street at part throttle.
class CirclingRide : public RideFixture {
  public:
    CirclingRide() {
        if (!loadError().empty()) return;
        hold(0.5f, 0.4f);
        run(2);
    }
};

void BM_BikePhysicsStep(benchmark::State& state) {
    CirclingRide ride;
    if (!ride.loadError().empty()) {
        state.SkipWithError(ride.loadError().c_str());
        return;
    }
    eng::PhysicsWorld& world = ride.engine.system<eng::PhysicsWorld>();
    for (auto _ : state) {
        ride.bike->fixedUpdate();
        world.fixedStep(eng::TimeState::kFixedStep);
    }
    state.counters["speed"] = ride.bike->speed;
}
BENCHMARK(BM_BikePhysicsStep)->Unit(benchmark::kMicrosecond);

/// Whole headless frames of 1/60 s; "simulated" is simulated seconds per wall second.
void BM_TestTrackHeadlessFrames(benchmark::State& state) {
    CirclingRide ride;
    if (!ride.loadError().empty()) {
        state.SkipWithError(ride.loadError().c_str());
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        ride.engine.runFrame(RideFixture::kFrame);
        ++frames;
    }
    state.counters["simulated"] = benchmark::Counter(
        static_cast<double>(frames) * RideFixture::kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestTrackHeadlessFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
