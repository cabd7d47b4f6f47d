#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "app/options.h"

namespace eng {
class Engine;
class Window;
}  // namespace eng

namespace tj {

/// The executable: reads the options, sets up the player's files, loads the first scene and
/// runs the frame loop in a window or headless.
class GameApp {
  public:
    /// Runs instead of the game for an option such as --benchmark-render; returns the exit status.
    using OptionRunner = int (*)(const Options& options);
    /// The whole program; renderBenchmark runs for --benchmark-render (the executable hands in
    /// the benchmark fixture, which lives with the benchmarks).
    static int main(int argc, char** argv, OptionRunner renderBenchmark = nullptr);

    explicit GameApp(Options options) : options_(std::move(options)) {}
    /// Runs the game; returns the process exit status.
    int run();

  private:
    /// Creates the --data-dir folder; false (with the message) when it cannot be made.
    bool makeDataDir();
    void handOverChoice();
    bool loadFirstScene(eng::Engine& engine);
    bool loadInput();
    bool shouldStop(const eng::Engine& engine) const;
    int runHeadless(eng::Engine& engine);
    bool openWindow(eng::Engine& engine, eng::Window& window);
    int runWindowed(eng::Engine& engine, eng::Window& window);
    int closeWindow(eng::Engine& engine, eng::Window& window, int status);
    /// Ends a run whose loop has stopped: the screenshot, then what saveAndReport() writes.
    int finish(eng::Engine& engine);
    /// Writes the report and puts every pending save on disk; false (with the message) when the
    /// report cannot be written.
    bool saveAndReport();
    /// Says in the log why a run stopped before its time: a stop signal or a lost window.
    void logEarlyStop(const eng::Window* window) const;

    Options options_;
    /// When the frame loop started.
    std::chrono::steady_clock::time_point loopStart_ = std::chrono::steady_clock::now();
    /// Seconds from launch until the first frame was on screen; none headless.
    std::optional<double> firstFrameSeconds_;
};

}  // namespace tj
