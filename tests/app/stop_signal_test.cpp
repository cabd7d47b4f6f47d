// SIGTERM, SIGINT and SIGHUP end a run the same way, headless or in a window: what is pending
// is saved, the report is written, and the game exits with 0.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/stop_signals.h"
#include "engine/platform/temp_directory.h"
#include "tests/app/child_process.h"

namespace {

using tj::test::ChildProcess;

// One run to try: with a window or headless, and the signal that ends it.
struct StopCase {
    bool windowed;
    int signal;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of StopCase.
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << (c.windowed ? "windowed " : "headless ") << tj::StopSignals::name(c.signal);
}

class StopSignalRunTest : public ::testing::TestWithParam<StopCase> {};

// Starts the game as a child process, waits until it has progress worth saving, sends the signal,
// and then checks the exit status, the output, the report and the save in turn.
TEST_P(StopSignalRunTest, MidRunTheGameSavesWritesTheReportAndExitsZero) {
    const StopCase& c = GetParam();
    if (c.windowed && !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display; run under xvfb-run";
    eng::TempDirectory dir{"tidejump-stop"};
    std::ofstream(dir / "throttle.txt") << "0 Vertical 1\n";
    // The run is asked to last 3600 seconds, far longer than the waits of 30, so only the signal
    // can end it in time.
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> command = {TIDEJUMP_BINARY,
                                        "--scene",
                                        "scenes/test_track.json",
                                        "--seconds",
                                        "3600",
                                        "--input",
                                        (dir / "throttle.txt").string(),
                                        "--data-dir",
                                        dir.path().string(),
                                        "--report",
                                        report};
    // Goes in after the first element, which is the program itself.
    if (!c.windowed) command.insert(command.begin() + 1, "--headless");
    ChildProcess game(command, dir / "output.txt");
    ASSERT_TRUE(game.started());
    // Past the first star and at the first checkpoint: its coins wait to be saved.
    ASSERT_TRUE(ChildProcess::poll(30, [&] {
        return game.output().find("checkpoint voice-over") != std::string::npos;
    })) << game.output();
    game.send(c.signal);
    // Empty when the game has not ended within 30 seconds. The files are read only after this,
    // when the game can no longer be writing them.
    auto status = game.wait(30);
    ASSERT_TRUE(status) << "still running after the signal";
    EXPECT_EQ(*status, 0) << game.output();
    EXPECT_NE(game.output().find("Stopping on " + std::string(tj::StopSignals::name(c.signal))),
              std::string::npos)
        << game.output();
    std::ifstream in(report);
    ASSERT_TRUE(in) << "no report";
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["activeScene"], "test_track");
    EXPECT_LT(json["unscaledSeconds"].get<double>(), 3600) << "stopped early";
    std::ifstream save(dir / "SavedGame.json");
    ASSERT_TRUE(save) << "no save file";
    // A lower bound, since the ride goes on for a varying moment before the signal is handled.
    EXPECT_GE(nlohmann::json::parse(save)["Coins"].get<int>(), 300);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalRunTest,
                         ::testing::Values(StopCase{false, SIGTERM}, StopCase{false, SIGINT},
                                           StopCase{false, SIGHUP}, StopCase{true, SIGTERM},
                                           StopCase{true, SIGINT}, StopCase{true, SIGHUP}));

TEST(StopSignalsTest, EachSignalIsNotedAndASecondOneEndsTheProgramAtOnce) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Has to come before the raise, as the default action of these signals would end the test
        // program.
        tj::StopSignals::install();
        EXPECT_EQ(tj::StopSignals::received(), 0);
        std::raise(signal);
        EXPECT_EQ(tj::StopSignals::received(), signal) << tj::StopSignals::name(signal);
        // Clears the noted signal, so the next round can again expect 0 after installing.
        tj::StopSignals::reset();
        // Runs in a child process, because the second raise must kill it. The first is only noted.
        // Exit status 0 is reached only if the second was survived too, and that fails the check
        // for death by this signal.
        EXPECT_EXIT(
            {
                tj::StopSignals::install();
                std::raise(signal);
                std::raise(signal);
                std::exit(0);
            },
            ::testing::KilledBySignal(signal), "")
            << tj::StopSignals::name(signal);
    }
}

}  // namespace
