// The game in a window: needs a display (the tests run under Xvfb, where vsync is missing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/temp_directory.h"
#include "tests/app/run_result.h"

namespace {

TEST(WindowedRunTest, WithoutVsyncFramesKeepToMaxFpsAndTheFirstFrameIsTimed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
    eng::TempDirectory dir;
    auto report = (dir / "report.json").string();
    tj::test::RunResult r = tj::test::runGame(
        "--scene " + std::string(TIDEJUMP_SOURCE_DIR) + "/tests/fixtures/scenes/empty_box.json" +
        " --frames 4 --max-fps 10 --data-dir " + dir.path().string() + " --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["frames"], 4);
    ASSERT_TRUE(json["firstFrameSeconds"].is_number()) << json.dump();
    EXPECT_GT(json["firstFrameSeconds"].get<double>(), 0);
    if (r.output.find("No vsync") == std::string::npos) GTEST_SKIP() << "this display paces";
    // Three frames after the first, each a tenth of a second apart at the least.
    EXPECT_GE(json["wallSeconds"].get<double>(), 0.3);
}

}  // namespace
