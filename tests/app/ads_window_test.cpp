// The ads in a real window (under Xvfb; skipped without a display): clicks come through the
// display server, from the first-launch dialog to a rewarded video closed early.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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
    ChildProcess game({TIDEJUMP_BINARY, "--seconds", "60", "--data-dir", runs.data.path().string(),
                       "--report", (runs.data / "report.json").string()},
                      runs.data / "output.txt");
    ASSERT_TRUE(game.started());
    const XClient::WindowId window = x.windowOf(game.pid(), 20);
    ASSERT_NE(window, 0u) << game.output();
    const double scale = x.size(window).first / 1280.0;
    auto click = [&](int px, int py) {
        x.click(window, static_cast<int>(px * scale), static_cast<int>(py * scale));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    // Each step clicks until the game says it took the click.
    auto until = [&](const std::string& said, auto clicks) {
        return ChildProcess::poll(40, [&] {
            clicks();
            return game.output().find(said) != std::string::npos;
        });
    };
    // The first-launch dialog's ACCEPT and, offline, the consent panel's YES are both here.
    ASSERT_TRUE(until("AdManager.ShowBannerTop", [&] { click(790, 515); })) << game.output();
    // The main menu's STORE, once its splash has faded, and the store's video for coins.
    ASSERT_TRUE(until("AdManager.ShowRewardedVideo: showing one", [&] {
        click(1106, 139);
        click(640, 430);
    })) << game.output();
    // The rewarded video's CLOSE, before its 5 s are up.
    ASSERT_TRUE(until("OnRewardedVideoClosed(bool finished:false)", [&] { click(1170, 50); }))
        << game.output();
    // The store's BACK, then PLAY: on to bike selection.
    ASSERT_TRUE(until("main_menu_completed", [&] {
        click(640, 510);
        click(640, 630);
    })) << game.output();
    // Bike selection asks for its banner too; then the run ends as its time would.
    ASSERT_TRUE(ChildProcess::poll(40, [&] {
        const std::string out = game.output();
        return out.find("AdManager.ShowBannerTop") != out.rfind("AdManager.ShowBannerTop");
    })) << game.output();
    game.send(SIGTERM);
    ASSERT_EQ(game.wait(30), 0) << game.output();

    const auto r = GameplayRuns::readJson(runs.data / "report.json");
    EXPECT_EQ(r["activeScene"], "PlayerSelection") << game.output();
    EXPECT_EQ(r["progress"]["coins"], 0) << "a video closed early pays nothing";
}

}  // namespace
