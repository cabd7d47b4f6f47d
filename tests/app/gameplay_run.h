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
    /// tutorialSeen: the preferences say that the tutorial has run already, so that level 1
    /// does not stop for it.
    explicit GameplayRuns(bool tutorialSeen = true) {
        if (tutorialSeen) std::ofstream(data / "preferences.json") << "{\"ShowTutorial\": 1}\n";
    }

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

/// The first second of a level's countdown after its intro: level 1's lift intro hands over
/// at 15.1 s and level 3's tower intro at 14.5 s, and the countdown ticks on whole seconds.
inline constexpr double kLevelOneIntro = 16;
inline constexpr double kLevelThreeIntro = 15;

/// The script with the time of every line moved on by this many seconds.
inline std::string later(double seconds, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    double at = 0;
    std::string rest;
    while (in >> at && std::getline(in, rest)) out << at + seconds << rest << "\n";
    return out.str();
}

}  // namespace tj::test
