// The bike on its test track: one physics step of the bike controller with the world step
// behind it, and whole headless frames of the track as the game runs them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/process_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"
#include "game/bike/bike_control.h"
#include "game/state/save_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The test track in an engine of its own, the bike circling on the street at part throttle.
struct TestTrack {
    TestTrack() {
        SaveData::Instance = std::make_unique<SaveData>();
        std::string error;
        auto scene = eng::SceneLoader::loadScene("scenes/test_track.json", "test_track", -1, error);
        if (!scene) {
            eng::Log::setEcho(true);
            eng::Log::error(error);
            return;
        }
        engine.activateScene(std::move(scene));
        if (eng::GameObject* player = eng::GameObject::find("Player"))
            bike = player->getComponent<BikeControl>();
        auto& controls = eng::InputSystem::current().virtualControls();
        controls.setAxis("Vertical", 0.5f);
        controls.setAxis("Horizontal", 0.4f);
        for (int i = 0; i < 120; ++i) engine.runFrame(kFrame);
    }

    eng::TempDirectory data{"tidejump-bike-bench"};
    tj::ProcessServices services{{.dataDir = data.path(),
                                  .echoLog = false,
                                  .contentRoot = std::string(TIDEJUMP_SOURCE_DIR) + "/content"}};
    eng::Engine engine;
    BikeControl* bike = nullptr;
};

void BM_BikePhysicsStep(benchmark::State& state) {
    TestTrack track;
    if (!track.bike) {
        state.SkipWithError("test track did not load");
        return;
    }
    eng::PhysicsWorld& world = track.engine.system<eng::PhysicsWorld>();
    for (auto _ : state) {
        track.bike->fixedUpdate();
        world.fixedStep(eng::TimeState::kFixedStep);
    }
    state.counters["speed"] = track.bike->speed;
}
BENCHMARK(BM_BikePhysicsStep)->Unit(benchmark::kMicrosecond);

/// Whole headless frames of 1/60 s; "simulated" is simulated seconds per wall second.
void BM_TestTrackHeadlessFrames(benchmark::State& state) {
    TestTrack track;
    if (!track.bike) {
        state.SkipWithError("test track did not load");
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        track.engine.runFrame(kFrame);
        ++frames;
    }
    state.counters["simulated"] =
        benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TestTrackHeadlessFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
