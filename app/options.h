#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tj {

/// The command line of the game.
struct Options {
    bool headless = false;
    bool help = false;
    bool fullscreen = false;
    bool benchmarkRender = false;
    std::string scene;         // build-list name or scene file; empty: the first scene
    std::optional<int> level;  // --level N
    std::optional<int> bike;   // --bike N
    bool freeRide = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::string inputFile;
    std::string reportFile;
    std::string screenshotFile;
    std::string dataDir;
    std::uint32_t seed = 0;
    float frameSeconds = 1.0f / 60;  // headless frame time
    int maxFps = 60;                 // window frame rate where vsync is missing

    /// Parses argv. On a bad option or value, returns nothing and sets error to one line.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

}  // namespace tj
