// Two headless runs of the game with the same seed and the same scripted input are the same run:
// their reports agree in every field but the wall-clock time.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/temp_directory.h"
#include "tests/app/run_result.h"

namespace {

using nlohmann::json;

/// Report fields that measure the machine, not the run.
const std::set<std::string> kWallClockFields = {"wallSeconds"};

/// Throttle, both ways of steering and the jump button, over four seconds of the test track.
const char* const kRideScript =
    "0 Vertical 1\n"
    "0.8 Horizontal 0.7\n"
    "1.6 Horizontal -0.6\n"
    "2.2 Jump 1\n"
    "2.6 Jump 0\n"
    "2.8 Horizontal 0\n"
    "3.3 Vertical -0.5\n";

/// Every leaf of a report by its path ("player/position/2"), wall-clock fields left out.
void collectFields(const json& value, const std::string& path, std::map<std::string, json>& out) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items())
            if (!kWallClockFields.count(key)) collectFields(child, path + "/" + key, out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            collectFields(value[i], path + "/" + std::to_string(i), out);
    } else {
        out[path] = value;
    }
}

std::map<std::string, json> fields(const json& report) {
    std::map<std::string, json> out;
    collectFields(report, "", out);
    return out;
}

/// One line for each field that is missing from one report or differs between the two.
std::vector<std::string> differences(const json& first, const json& second) {
    auto a = fields(first), b = fields(second);
    std::vector<std::string> lines;
    for (const auto& [path, value] : a) {
        auto other = b.find(path);
        if (other == b.end())
            lines.push_back(path + " only in the first report");
        else if (other->second != value)
            lines.push_back(path + ": " + value.dump() + " then " + other->second.dump());
    }
    for (const auto& [path, value] : b)
        if (!a.count(path)) lines.push_back(path + " only in the second report");
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

/// Scripted input of random throttle, steering and jump changes, twice a second.
std::string randomScript(std::uint32_t seed, double seconds) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> axis(-1, 1);
    std::bernoulli_distribution press(0.2);
    std::ostringstream script;
    for (double t = 0; t < seconds; t += 0.5)
        script << t << " Vertical " << axis(random) << "\n"
               << t << " Horizontal " << axis(random) << "\n"
               << t << " Jump " << (press(random) ? 1 : 0) << "\n";
    return script.str();
}

class DeterminismTest : public ::testing::Test {
  protected:
    /// Four simulated seconds of the test track in a data folder of its own; the report.
    json ride(std::uint32_t seed, const std::string& script) {
        eng::TempDirectory dir{"tidejump-determinism"};
        auto input = (dir / "input.txt").string(), report = (dir / "report.json").string();
        std::ofstream(input) << script;
        tj::test::RunResult r = tj::test::runGame(
            "--headless --scene " + std::string(TIDEJUMP_SOURCE_DIR) +
            "/content/scenes/test_track.json --seconds 4 --seed " + std::to_string(seed) +
            " --input " + input + " --data-dir " + dir.path().string() + " --report " + report);
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(report);
        json parsed = json::parse(in, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << "no report from the run";
        return parsed.is_object() ? parsed : json::object();
    }
};

TEST_F(DeterminismTest, TheSameSeedAndInputGiveTheSameReport) {
    json first = ride(11, kRideScript);
    json second = ride(11, kRideScript);
    ASSERT_TRUE(first["player"].is_object()) << first.dump();
    EXPECT_GT(first["player"]["position"][2].get<double>(), 40) << "the ride went somewhere";
    EXPECT_EQ(first["warnings"], 0) << first.dump();
    auto lines = differences(first, second);
    EXPECT_TRUE(lines.empty()) << joined(lines);
}

TEST_F(DeterminismTest, AnotherSeedWithRandomInputGivesAnotherReport) {
    json scripted = ride(11, kRideScript);
    json random = ride(12, randomScript(12, 4));
    ASSERT_TRUE(random["player"].is_object()) << random.dump();
    EXPECT_FALSE(differences(scripted, random).empty());
}

}  // namespace
