/*
 * Passes the command line to GameApp::main with a callback that runs the render fixture and
 * returns 0 after printing the result, or 2 after printing the error.
 */
#include <iostream>

#include "app/game_app.h"
#include "bench/render_fixture.h"

namespace {

int runRenderBenchmark(const tj::Options& options) {
    tj::RenderBenchmarkOptions bench;
    bench.screenshotFile = options.screenshotFile;
    auto result = tj::runRenderBenchmark(bench);
    if (!result.ok) {
        std::cerr << "tidejump: " << result.error << "\n";
        return 2;
    }
    std::cout << tj::describe(result, bench) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tj::GameApp::main(argc, argv, &runRenderBenchmark); }
