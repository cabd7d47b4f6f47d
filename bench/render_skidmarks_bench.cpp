// Headless frames of the test track while both wheels lay skid marks into a full ring: the
// skid-mark mesh changes every frame, as it does on a long slide.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "game/bike/skidmarks.h"
#include "tests/support/ride_fixture.h"

namespace {

/// The ride tests' track with two trails of marks laid on a circle, one section per wheel per
/// frame; each trail breaks off now and then, as wheels stop and start sliding.
class SkiddingRide : public RideFixture {
  public:
    SkiddingRide() {
        if (!loadError().empty()) return;
        marks_ = eng::GameObject::findObjectOfType<Skidmarks>();
        if (!marks_) return;
        for (int i = 0; i < marks_->maxMarks; ++i) frame();
    }

    Skidmarks* marks() const { return marks_; }

    /// Two new sections, then one headless frame.
    void frame() {
        const float angle = static_cast<float>(step_) * 0.02f;
        layMark(0, angle, 10.0f, 97);
        layMark(1, angle, 10.6f, 131);
        ++step_;
        engine.runFrame(kFrame);
    }

  private:
    void layMark(int wheel, float angle, float radius, int trailLength) {
        int& last = last_[wheel];
        if (step_ % trailLength == 0) last = -1;
        eng::Vector3 at{std::cos(angle) * radius, 0.0f, 40.0f + std::sin(angle) * radius};
        last = marks_->AddSkidMark(at, eng::Vector3::up(), 0.6f, last);
    }

    Skidmarks* marks_ = nullptr;
    int last_[2] = {-1, -1};
    std::int64_t step_ = 0;
};

void BM_TestTrackSkiddingFrames(benchmark::State& state) {
    SkiddingRide ride;
    if (!ride.loadError().empty() || !ride.marks()) {
        state.SkipWithError(ride.marks() ? ride.loadError().c_str() : "no skid marks on the track");
        return;
    }
    const eng::RenderStats& drawn = ride.engine.system<eng::RenderSystem>().stats();
    std::int64_t frames = 0, uploaded = 0;
    for (auto _ : state) {
        ride.frame();
        ++frames;
        uploaded += drawn.uploadedVertices;
    }
    state.counters["simulated"] = benchmark::Counter(
        static_cast<double>(frames) * RideFixture::kFrame, benchmark::Counter::kIsRate);
    state.counters["uploaded_vertices"] =
        static_cast<double>(uploaded) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_TestTrackSkiddingFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
