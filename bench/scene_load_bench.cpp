// Loading scenes: the test track from its file up to its first physics step, the main menu up
// to its first frame, and a track made of many copies of the same ramp, as a scene holding many
// levels is.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/process_services.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"
#include "game/state/save_data.h"

namespace {

/// The game's services with a data folder of their own, for the length of one benchmark.
struct Services {
    Services() { SaveData::Instance = std::make_unique<SaveData>(); }
    eng::TempDirectory data{"tidejump-bench"};
    tj::ProcessServices services{{.dataDir = data.path(),
                                  .echoLog = false,
                                  .contentRoot = std::string(TIDEJUMP_SOURCE_DIR) + "/content"}};
};

/// Loads and activates the test track, then runs the first frame with a physics step, which
/// builds the collision shapes.
void BM_SceneLoad(benchmark::State& state) {
    Services services;
    for (auto _ : state) {
        eng::Engine engine;
        std::string error;
        auto scene = eng::SceneLoader::loadScene("scenes/test_track.json", "test_track", -1, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.activateScene(std::move(scene));
        engine.runFrame(eng::TimeState::kFixedStep);
    }
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

/// The main menu, the first screen after the splash, from its file through its first frame
/// (without drawing): what start-up spends on the menu itself before the window shows it.
void BM_MainMenuFirstFrame(benchmark::State& state) {
    Services services;
    for (auto _ : state) {
        eng::Engine engine;
        std::string error;
        auto scene = eng::SceneLoader::loadScene("scenes/main_menu.json", "MainMenu", 1, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.activateScene(std::move(scene));
        engine.runFrame(eng::TimeState::kFixedStep);
    }
}
BENCHMARK(BM_MainMenuFirstFrame)->Unit(benchmark::kMillisecond);

/// The triangles of the test track's big ramp.
struct RampMesh {
    std::vector<eng::Vector3> vertices;
    std::vector<int> triangles;
};

RampMesh loadRampMesh(std::string& error) {
    eng::Engine engine;
    auto scene = eng::SceneLoader::loadScene("scenes/test_track.json", "test_track", -1, error);
    if (!scene) return {};
    engine.activateScene(std::move(scene));
    eng::GameObject* ramp = eng::GameObject::find("Ramp");
    auto* collider = ramp ? ramp->getComponent<eng::MeshCollider>() : nullptr;
    if (!collider) {
        error = "the test track has no Ramp with a mesh collider";
        return {};
    }
    auto mesh = collider->mesh();
    return {mesh->vertices, mesh->triangles};
}

/// Copies of the ramp along a line, up to the first physics step; "per_copy" is the time for
/// each copy.
void BM_RampCopiesFirstStep(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    Services services;
    std::string error;
    RampMesh ramp = loadRampMesh(error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        eng::Engine engine;
        for (int i = 0; i < copies; ++i) {
            eng::GameObject& g = eng::GameObject::create("Ramp");
            g.transform().setPosition({20.0f * static_cast<float>(i), 0, 0});
            g.addComponent<eng::MeshCollider>().setMesh(ramp.vertices, ramp.triangles);
        }
        engine.runFrame(eng::TimeState::kFixedStep);
    }
    state.counters["per_copy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * copies,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RampCopiesFirstStep)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
