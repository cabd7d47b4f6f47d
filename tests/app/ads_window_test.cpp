// The ads in a real window (under Xvfb; skipped without a display): clicks come through the
// display server, from the first-launch dialog to a rewarded video closed early.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/app/child_process.h"
#include "tests/app/gameplay_run.h"
#include "tests/app/x_client.h"

namespace {

using tj::test::ChildProcess;
using tj::test::GameplayRuns;
using tj::test::XClient;

TEST(AdsWindowTest, AClickOnTheAdsCloseButtonGivesTheMenuItsClicksBackAndPaysNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
    GameplayRuns runs;
    XClient x(std::getenv("DISPLAY"));
    ASSERT_TRUE(x);
    ChildProcess game({TIDEJUMP_BINARY, "--seconds", "22", "--data-dir", runs.data.path().string(),
                       "--report", (runs.data / "report.json").string()},
                      runs.data / "output.txt");
    ASSERT_TRUE(game.started());
    const XClient::WindowId window = x.windowOf(game.pid(), 20);
    ASSERT_NE(window, 0u) << game.output();
    const auto [width, height] = x.size(window);
    const double scale = width / 1280.0;
    auto clickAt = [&](double waitSeconds, int px, int py) {
        std::this_thread::sleep_for(std::chrono::duration<double>(waitSeconds));
        x.click(window, static_cast<int>(px * scale), static_cast<int>(py * scale));
    };
    clickAt(2, 790, 520);    // the first-launch dialog's ACCEPT
    clickAt(1.5, 790, 505);  // the consent panel's YES (offline, it asks)
    clickAt(5, 1106, 139);   // the main menu's STORE, once the splash has faded
    clickAt(1.5, 640, 430);  // the store's video for coins
    clickAt(2, 1170, 50);    // the rewarded video's CLOSE, before its 5 s are up
    clickAt(1.5, 640, 510);  // the store's BACK
    clickAt(1, 640, 630);    // PLAY: on to bike selection
    ASSERT_EQ(game.wait(40), 0) << game.output();

    const auto r = GameplayRuns::readJson(runs.data / "report.json");
    EXPECT_EQ(r["activeScene"], "PlayerSelection") << game.output();
    EXPECT_EQ(r["progress"]["coins"], 0) << "a video closed early pays nothing";
    EXPECT_NE(game.output().find("OnRewardedVideoClosed(bool finished:false)"), std::string::npos)
        << game.output();
}

}  // namespace
