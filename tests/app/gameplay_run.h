#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/platform/temp_directory.h"
#include "tests/app/run_result.h"

namespace tj::test {

/// Runs of the game in the gameplay scene that share one data folder (save file, preferences,
/// log), as one player's runs one after another do.
class GameplayRuns {
  public:
    /// The report of a run with these options, its input script made of these lines (none:
    /// no script); empty when the run did not end with status 0.
    nlohmann::json run(const std::string& options, const std::string& script = "") {
        std::string args = options + " --data-dir " + data.path().string() + " --report " +
                           (data / "report.json").string();
        if (!script.empty()) {
            std::ofstream(data / "input.txt") << script;
            args += " --input " + (data / "input.txt").string();
        }
        const RunResult r = runGame(args);
        EXPECT_EQ(r.status, 0) << options << "\n" << r.output;
        output = r.output;
        if (r.status != 0) return {};
        return readJson(data / "report.json");
    }
    /// A headless run of this many seconds (counted in unscaled time).
    nlohmann::json headless(const std::string& options, double seconds,
                            const std::string& script = "") {
        return run("--headless " + options + " --seconds " + std::to_string(seconds), script);
    }

    static nlohmann::json readJson(const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::string log() const {
        std::ifstream in(data / "tidejump.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    eng::TempDirectory data{"tidejump-gameplay-run"};
    /// What the last run wrote to standard output and standard error.
    std::string output;
};

/// Full throttle from the start.
inline const std::string kFullThrottle = "0 Vertical 1\n";

}  // namespace tj::test
