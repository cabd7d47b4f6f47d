/*
 * Drives the game binary from its command line and judges it by exit status, captured output and
 * the files a run leaves behind. A test makes its own temporary folder when the run needs one,
 * passes it or a subfolder as the data folder, and reads the report, log or save back from there.
 * Runs that should succeed are asserted to exit with 0 before their results are parsed, so a
 * failed start shows the game's output rather than a JSON error. Refused command lines are
 * expected to exit with 2 and a message naming the cause. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/temp_directory.h"
#include "tests/app/run_result.h"

namespace {

using tj::test::runCommand;
using tj::test::runGame;
using tj::test::RunResult;

std::string fixture(const std::string& name) {
    return std::string(TIDEJUMP_SOURCE_DIR) + "/tests/fixtures/" + name;
}

TEST(HeadlessRunTest, RunsFramesAndWritesTheReport) {
    eng::TempDirectory dir;
    auto report = (dir / "report.json").string();
    RunResult r =
        runGame("--headless --scene " + fixture("scenes/empty_box.json") +
                " --frames 120 --seed 3 --data-dir " + dir.path().string() + " --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["frames"], 120);
    // Headless time advances by a fixed step of 1/60 s, not by the wall clock: 120 frames / 60 =
    // 2.0 s, however fast the machine is.
    EXPECT_NEAR(json["simulatedSeconds"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(json["activeScene"], "empty_box");
    EXPECT_NEAR(json["player"]["position"][1].get<double>(), 2.0, 1e-6);
    EXPECT_TRUE(json["firstFrameSeconds"].is_null());  // nothing is drawn headless
    EXPECT_TRUE(std::filesystem::exists(dir / "tidejump.log"));
}

TEST(HeadlessRunTest, SecondsStopTheRun) {
    eng::TempDirectory dir;
    auto report = (dir / "report.json").string();
    RunResult r =
        runGame("--headless --scene " + fixture("scenes/empty_box.json") +
                " --seconds 1.5 --data-dir " + dir.path().string() + " --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    // The limit counts simulated time, so the frame count is exact: 1.5 s x 60 = 90.
    EXPECT_EQ(nlohmann::json::parse(in)["frames"], 90);
}

TEST(HeadlessRunTest, BadFilesAndValuesExitWithStatusTwo) {
    eng::TempDirectory dir;
    std::ofstream(dir / "broken.json") << "{ \"objects\": [ { \"name\": 5 } ] }";
    std::ofstream(dir / "bad_input.txt") << "0 Vertical 1\n1.5 Throttle 1\n";
    struct Case {
        std::string args;
        std::string expected;
    };
    // Each expected text is a fragment of the message, searched for anywhere in the output. The
    // loop appends the data folder to the arguments, so the cases leave it out.
    const Case cases[] = {
        {"--headless --frames x", "--frames expects a whole number"},
        {"--headless --frames 3 --frame-time 1e-50", "--frame-time expects seconds from 0.001"},
        {"--headless --scene " + (dir / "missing.json").string() + " --frames 3", "cannot be read"},
        {"--headless --scene " + (dir / "broken.json").string() + " --frames 3", "broken.json:1:"},
        {"--headless --scene " + fixture("scenes/empty_box.json") + " --frames 3 --input " +
             (dir / "none.txt").string(),
         "no such file"},
        {"--headless --scene " + fixture("scenes/empty_box.json") + " --frames 3 --input " +
             (dir / "bad_input.txt").string(),
         "bad_input.txt:2:"},
        {"--headless --benchmark-render --scene " + fixture("scenes/empty_box.json"),
         "--benchmark-render needs a window"},
    };
    for (const auto& c : cases) {
        RunResult r = runGame(c.args + " --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

TEST(HeadlessRunTest, WithoutADisplayTheWindowedGameSaysSoAndExitsTwo) {
    eng::TempDirectory dir;
    // The variables are unset for the child alone, so the test takes the same path on a desktop
    // and on a machine without a display.
    RunResult r =
        runCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                   std::string(TIDEJUMP_BINARY) + " --scene " + fixture("scenes/empty_box.json") +
                   " --frames 3 --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("use --headless"), std::string::npos) << r.output;
    // Exactly one newline means the refusal is a single line, with no log lines around it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(HeadlessRunTest, HelpListsTheOptions) {
    RunResult r = runGame("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--input",
                               "--report", "--data-dir", "--seed", "--screenshot"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(HeadlessRunTest, TheTestTrackKeepsTheCoinsOfItsStars) {
    // The test track has no scene controller; the app starts the run for it.
    eng::TempDirectory dir;
    // One entry at time 0 with nothing after it: the throttle stays down for the whole run.
    std::ofstream(dir / "throttle.txt") << "0 Vertical 1\n";
    RunResult r = runGame("--headless --scene scenes/test_track.json --seconds 5 --input " +
                          (dir / "throttle.txt").string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("before the run started"), std::string::npos) << r.output;
    std::ifstream save(dir / "SavedGame.json");
    ASSERT_TRUE(save) << "no save file";
    EXPECT_GE(nlohmann::json::parse(save)["Coins"].get<int>(), 300);
}

TEST(HeadlessRunTest, AHeadlessScreenshotIsRefusedBeforeAnythingRuns) {
    eng::TempDirectory dir;
    // A subfolder that does not exist yet. The temporary folder itself is already there, so only a
    // path below it can show whether the run created anything.
    const auto data = dir / "data";
    RunResult r = runGame("--headless --scene " + fixture("scenes/empty_box.json") +
                          " --seconds 60 --screenshot " + (dir / "shot.png").string() +
                          " --data-dir " + data.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output,
              "tidejump: --screenshot needs a window: a --headless run renders no frame\n");
    EXPECT_FALSE(std::filesystem::exists(data)) << "the run started: its files were made";
}

TEST(HeadlessRunTest, TheReportCanGoToStandardOutput) {
    eng::TempDirectory dir;
    // What /dev/stdout is, in a folder of the test's own.
    std::filesystem::create_symlink("/proc/self/fd/1", dir / "stdout");
    // Both spellings must reach standard output: the dash, and a path that resolves to it.
    // /proc/self is the process that opens the link, so the game finds its own descriptor 1.
    for (std::string target : {std::string("-"), (dir / "stdout").string()}) {
        SCOPED_TRACE(target);
        // The redirection inside the braces binds to the game itself, so its standard error is
        // dropped whatever is redirected after the group. Log lines there would otherwise mix with
        // the JSON.
        RunResult r = runCommand("{ " + std::string(TIDEJUMP_BINARY) + " --headless --scene " +
                                 fixture("scenes/empty_box.json") + " --frames 3 --data-dir " +
                                 dir.path().string() + " --report " + target + " 2>/dev/null; }");
        ASSERT_EQ(r.status, 0) << r.output;
        // The parser takes the output as a whole, so even one extra line on standard output fails
        // this check.
        EXPECT_EQ(nlohmann::json::parse(r.output, nullptr, false).value("frames", 0), 3)
            << r.output;
        // Writing the report by renaming a new file over the target would replace the link with a
        // regular file; the link must survive.
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "stdout"));
    }
}

// The two ranges in the help, 1-10 and 11-20, join into the 1 to 20 that the refusal names. A
// change to the number of levels has to reach both texts.
TEST(HeadlessRunTest, TheHelpTextAndTheRefusalOfLevelZeroAgree) {
    RunResult help = runGame("--help");
    EXPECT_NE(help.output.find("1-10 career, 11-20 mega ramp"), std::string::npos) << help.output;
    RunResult r = runGame("--headless --level 0 --frames 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "tidejump: --level expects a level from 1 to 20, not '0'\n");
}

}  // namespace
