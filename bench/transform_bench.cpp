// World poses and activity in scenes of a growing size: the cost per object must stay flat.
// The objects stand in chains five deep (a root and four descendants), as props, rider bones
// and prefab parts do; the roots move every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

constexpr int kDepth = 5;

/// Builds count objects in chains of kDepth; returns the roots.
std::vector<eng::Transform*> buildChains(int count) {
    std::vector<eng::Transform*> roots;
    eng::Transform* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        eng::Transform& t = eng::GameObject::create("Part").transform();
        if (i % kDepth == 0) {
            roots.push_back(&t);
            t.setLocalPosition({static_cast<float>(i), 0, 0});
        } else {
            t.setParent(parent, false);
            t.setLocalPosition({0, 1, 0.5f});
            t.setLocalRotation(eng::Quaternion::Euler(0, 15, 5));
        }
        parent = &t;
    }
    return roots;
}

/// Seconds per object, shown beside the time per iteration.
void reportPerObject(benchmark::State& state, int count) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Each frame every root turns a little, then every object is asked for its world pose.
void BM_TransformQueries(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Engine engine;
    std::vector<eng::Transform*> roots = buildChains(count);
    std::vector<eng::Transform*> all;
    for (const auto& g : engine.activeScene().objects()) all.push_back(&g->transform());
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        for (eng::Transform* root : roots)
            root->setLocalRotation(eng::Quaternion::Euler(0, angle, 0));
        float sum = 0;
        for (eng::Transform* t : all) {
            sum += t->position().y + t->forward().x + t->lossyScale().z;
            sum += t->transformPoint({0, 0, 1}).x;
        }
        benchmark::DoNotOptimize(sum);
    }
    reportPerObject(state, count);
}
BENCHMARK(BM_TransformQueries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// Reads its world position every frame, as followers, effects and sensors do.
class PositionReader : public eng::Component {
  public:
    void update() override { sum += transform().position().y; }
    float sum = 0;
};

/// Turns its object after the updates, so that every frame starts from moved roots.
class Turner : public eng::Component {
  public:
    void lateUpdate() override { transform().rotate({0, 1, 0}); }
};

/// One headless frame of count objects, each with a component reading its world position.
void BM_FrameWithHierarchy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Engine engine;
    std::vector<eng::Transform*> roots = buildChains(count);
    for (const auto& g : engine.activeScene().objects()) g->addComponent<PositionReader>();
    for (eng::Transform* root : roots) root->gameObject().addComponent<Turner>();
    engine.runFrame(1.0f / 60);  // the starts
    for (auto _ : state) engine.runFrame(1.0f / 60);
    reportPerObject(state, count);
}
BENCHMARK(BM_FrameWithHierarchy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
