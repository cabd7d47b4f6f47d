// Frame times of the window renderer on a fixture of 2,000 boxes and 100 interface widgets at
// 1280x720, with and without a sheet of water. Needs a display: run under xvfb-run (Mesa's
// software renderer) or on a desktop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/render_fixture.h"

namespace {

void runFixture(benchmark::State& state, tj::RenderBenchmarkOptions options) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    if (const char* shots = std::getenv("TIDEJUMP_RENDER_SHOTS"))
        options.screenshotFile = std::string(shots) + "/benchmark_quality_" +
                                 std::to_string(options.qualityLevel) +
                                 (options.water ? "_water" : "") + ".png";
    tj::RenderBenchmarkResult result;
    for (auto _ : state) result = tj::runRenderBenchmark(options);
    if (!result.ok) {
        state.SkipWithError(result.error.c_str());
        return;
    }
    state.counters["median_ms"] = result.medianMs;
    state.counters["p99_ms"] = result.p99Ms;
    state.counters["cpu_ms"] = result.cpuMsPerFrame;
    state.counters["main_thread_ms"] = result.mainThreadMsPerFrame;
    state.counters["peak_MB"] = result.peakMemoryMB;
    state.counters["draw_calls"] = result.drawCalls;
    state.counters["triangles"] = result.meanTriangles;
    std::printf("%s\n", tj::describe(result, options).c_str());
}

void BM_RenderFixture(benchmark::State& state) {
    tj::RenderBenchmarkOptions options;
    options.qualityLevel = static_cast<int>(state.range(0));
    runFixture(state, options);
}
BENCHMARK(BM_RenderFixture)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The same over the test track's sheet of water.
void BM_RenderFixtureWater(benchmark::State& state) {
    tj::RenderBenchmarkOptions options;
    options.qualityLevel = static_cast<int>(state.range(0));
    options.water = true;
    runFixture(state, options);
}
BENCHMARK(BM_RenderFixtureWater)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
