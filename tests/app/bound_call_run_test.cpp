// The executable with scene files whose buttons have bound calls.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/temp_directory.h"
#include "tests/app/run_result.h"

namespace {

using tj::test::runGame;
using tj::test::RunResult;

std::string fixture(const std::string& name) {
    return std::string(TIDEJUMP_SOURCE_DIR) + "/tests/fixtures/scenes/" + name;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The first count proves that the program reports a single error, the second that this error names
// the file, line, object path, field and the misspelt operation, which the fixture contains on
// purpose.
TEST(BoundCallRunTest, ABadBindingExitsTwoWithOneMessage) {
    eng::TempDirectory dir;
    RunResult r = runGame("--headless --scene " + fixture("bad_binding.json") +
                          " --frames 3 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(occurrences(r.output, "tidejump: "), 1u) << r.output;
    EXPECT_EQ(occurrences(r.output,
                          "bad_binding.json:10: object /Canvas/Hide: component Button: field "
                          "\"onClick[0].operation\": unknown operation 'Plya' on TweenAnimation\n"),
              1u)
        << r.output;
}

TEST(BoundCallRunTest, AScriptedClickMakesTheButtonsBoundCall) {
    eng::TempDirectory dir;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(dir / "click.txt") << "0.5 Click /Canvas/Hide\n";
    // The run without input is the control: the player must still be there, so its absence in the
    // second run comes from the click. Both runs write the same report path, and each report is
    // read before the next run replaces it.
    for (bool click : {false, true}) {
        const auto report = (dir / "report.json").string();
        RunResult r = runGame("--headless --scene " + fixture("bound_click.json") +
                              " --seconds 1 --data-dir " + dir.path().string() + " --report " +
                              report + (click ? " --input " + (dir / "click.txt").string() : ""));
        ASSERT_EQ(r.status, 0) << r.output;
        std::ifstream in(report);
        const auto json = nlohmann::json::parse(in);
        EXPECT_EQ(json["player"].is_null(), click) << "the click hides the player: " << json;
        EXPECT_EQ(json["warnings"], 0) << r.output;
    }
}

}  // namespace
