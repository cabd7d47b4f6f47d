// The engine's own share of a frame and of a scene load, without physics, drawing or the game:
// one frame of many objects that each update, and the load of a large scene file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/vector3.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"

/// A component of the kind a track holds by the thousand: a few settings and a little work
/// every frame.
class BenchSpinner : public eng::Component {
  public:
    float speed = 90;
    eng::Vector3 axis{0, 1, 0};
    std::string label;
    float angle = 0;

    void update() override { angle += speed * eng::Time::deltaTime(); }
    void reflect(eng::FieldVisitor& v) override {
        TJ_FIELD(v, speed);
        TJ_FIELD(v, axis);
        TJ_FIELD(v, label);
    }
};
TJ_REGISTER_COMPONENT(BenchSpinner);

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// One headless frame (fixed steps, updates, late updates, end of frame) of range(0) objects,
/// each with one component that updates.
void BM_FrameUpdate(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        eng::GameObject::create("Spinner " + std::to_string(i)).addComponent<BenchSpinner>();
    engine.runFrame(kFrame);  // every component starts
    for (auto _ : state) engine.runFrame(kFrame);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// A scene file of `count` objects in groups of 100 under their own parents, each object with a
/// pose and one component with three fields.
std::string sceneText(int count) {
    nlohmann::json groups = nlohmann::json::array();
    for (int g = 0; g * 100 < count; ++g) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = g * 100; i < std::min(count, (g + 1) * 100); ++i) {
            children.push_back({{"name", "Prop " + std::to_string(i)},
                                {"position", {i % 7, 0.5, i / 7}},
                                {"rotation", {0, i % 360, 0}},
                                {"components",
                                 {{{"type", "BenchSpinner"},
                                   {"speed", i % 90},
                                   {"axis", {0, 1, 0}},
                                   {"label", "prop"}}}}});
        }
        groups.push_back({{"name", "Group " + std::to_string(g)}, {"children", children}});
    }
    return nlohmann::json{{"objects", groups}}.dump(2);
}

/// Reading, checking and building a scene file of range(0) objects (held, not yet activated).
void BM_SceneLoad(benchmark::State& state) {
    eng::TempDirectory folder{"tidejump-bench"};
    const auto file = folder / "large.json";
    std::ofstream(file) << sceneText(static_cast<int>(state.range(0)));
    eng::Engine engine;
    for (auto _ : state) {
        std::string error;
        auto scene = eng::SceneLoader::loadScene(file.string(), "large", -1, error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();
        scene->destroyAll();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SceneLoad)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
