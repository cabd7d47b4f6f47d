// Starting the checkpoint effect on the frame the bike passes a checkpoint: built from its
// template then, against played on an instance built ahead of time.
#include <benchmark/benchmark.h>

#include "engine/render/particle_system.h"
#include "engine/serialize/prefab.h"
#include "game/bike/effect_pool.h"
#include "tests/support/ride_fixture.h"

namespace {

const eng::Vector3 kCheckpoint{0, 2, 45};

void BM_CheckpointEffectBuilt(benchmark::State& state) {
    RideFixture ride;
    if (!ride.loadError().empty()) {
        state.SkipWithError(ride.loadError().c_str());
        return;
    }
    const auto& effect = ride.bike->CheckPointParticles;
    for (auto _ : state)
        benchmark::DoNotOptimize(effect->instantiate(kCheckpoint, eng::Quaternion::identity()));
}
BENCHMARK(BM_CheckpointEffectBuilt)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_CheckpointEffectPooled(benchmark::State& state) {
    RideFixture ride;
    if (!ride.loadError().empty()) {
        state.SkipWithError(ride.loadError().c_str());
        return;
    }
    const auto& effect = ride.bike->CheckPointParticles.shared();
    EffectPool pool;
    pool.prepare(effect, 1);
    for (auto _ : state) {
        eng::GameObject* g = pool.play(effect, kCheckpoint, eng::Quaternion::identity());
        state.PauseTiming();
        // Over at once, so that the next play finds it idle again.
        for (auto* ps : g->getComponentsInChildren<eng::ParticleSystem>()) ps->stop(true);
        state.ResumeTiming();
    }
    state.counters["instances"] = pool.size();
}
BENCHMARK(BM_CheckpointEffectPooled)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
