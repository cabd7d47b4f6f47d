// The gameplay scene in a real window (under Xvfb; skipped without a display): clicks and keys
// come through the display server, and the panels are checked on screenshots.
// TIDEJUMP_GAMEPLAY_SCREENSHOTS names a folder to keep the screenshots in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "tests/app/child_process.h"
#include "tests/app/gameplay_run.h"
#include "tests/app/x_client.h"

namespace {

using tj::test::ChildProcess;
using tj::test::GameplayRuns;
using tj::test::kLevelOneIntro;
using tj::test::later;
using tj::test::XClient;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class GameplayWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
    }

    /// A windowed run that ends on its own; its screenshot is loaded into `picture`.
    nlohmann::json runWithScreenshot(const std::string& name, const std::string& options,
                                     const std::string& script = "") {
        const auto shot = runs.data / (name + ".png");
        auto report = runs.run(options + " --screenshot " + shot.string(), script);
        keep(shot);
        std::string error;
        picture = eng::Texture::loadPng(shot, error);
        EXPECT_TRUE(picture) << error;
        return report;
    }
    static void keep(const std::filesystem::path& shot) {
        if (const char* folder = std::getenv("TIDEJUMP_GAMEPLAY_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    /// Pixels of the picture in a rectangle (of the 1280 x 720 screen) close to a colour.
    int pixelsLike(eng::Color color, int x, int y, int width, int height) const {
        int count = 0;
        for (int py = y; py < y + height; ++py)
            for (int px = x; px < x + width; ++px) {
                const eng::Color c = picture->getPixel(px, py);
                if (std::abs(c.r - color.r) < 0.12f && std::abs(c.g - color.g) < 0.12f &&
                    std::abs(c.b - color.b) < 0.12f)
                    ++count;
            }
        return count;
    }

    GameplayRuns runs;
    std::shared_ptr<eng::Texture> picture;
};

TEST_F(GameplayWindowTest, AClickOnPauseHoldsTheCountdownAndAClickOnResumeLetsItGoOn) {
    const std::string display = std::getenv("DISPLAY");
    XClient x(display);
    ASSERT_TRUE(x) << "cannot open " << display;
    // The clicks come after level 1's intro.
    ChildProcess game(
        {TIDEJUMP_BINARY, "--level", "1", "--seconds", std::to_string(kLevelOneIntro + 9),
         "--data-dir", runs.data.path().string(), "--report", (runs.data / "report.json").string()},
        runs.data / "output.txt");
    ASSERT_TRUE(game.started());
    const XClient::WindowId window = x.windowOf(game.pid(), 20);
    ASSERT_NE(window, 0u) << game.output();
    const auto [width, height] = x.size(window);
    const double scale = width / 1280.0;  // the window keeps the screen's 16:9
    auto at = [&](int px, int py) {
        return std::pair{static_cast<int>(px * scale), static_cast<int>(py * scale)};
    };
    std::this_thread::sleep_for(std::chrono::duration<double>(kLevelOneIntro + 2));
    const auto pause = at(1280 - 30 - 36, 24 + 36);  // the pause button, top right
    x.click(window, pause.first, pause.second);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto resume = at(640 - 290, 360 - 60);  // the pause panel's resume button
    x.click(window, resume.first, resume.second);
    // Escape pauses too, and resumes.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    x.tapKey(window, "Escape");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    x.tapKey(window, "Escape");
    ASSERT_EQ(game.wait(30 + kLevelOneIntro), 0) << game.output();

    const auto r = GameplayRuns::readJson(runs.data / "report.json");
    const auto& g = r["gameplay"];
    EXPECT_EQ(g["panels"], nlohmann::json::array()) << r;
    EXPECT_EQ(r["timeScale"], 1);
    // Time held for about 4 of the 9 s (frames are slow under a busy software renderer, so the
    // run's own clock may count a little less than the clock on the wall).
    const double simulated = r["simulatedSeconds"].get<double>();
    const double ran = simulated - kLevelOneIntro;  // after the intro
    const double held = r["unscaledSeconds"].get<double>() - simulated;
    EXPECT_GT(held, 2.5) << "the countdown held for the pauses";
    EXPECT_LT(held, 6);
    // The countdown counted only the time that ran: 00:29 at the start, one a second.
    EXPECT_NEAR(g["timeLeft"].get<double>(), 29 - static_cast<int>(ran), 1) << r;
    // Each resume, the button's and the key's, asks for an interstitial.
    EXPECT_EQ(occurrences(game.output(), "AdManager.ShowInterstitial"), 2u) << game.output();
}

TEST_F(GameplayWindowTest, TheWinPanelShowsTheLevelAndTheReward) {
    // Full throttle through both gates (the second in slow motion), then the brakes.
    const auto r = runWithScreenshot(
        "win_panel", "--level 1 --seconds " + std::to_string(kLevelOneIntro + 17),
        later(kLevelOneIntro, tj::test::kFullThrottle + "13 Vertical -1\n15 Vertical 0\n"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(r["gameplay"]["panels"], nlohmann::json::array({"LevelComplete"})) << r;
    const eng::Color gold{1, 0.85f, 0.3f, 1};
    EXPECT_GT(pixelsLike(gold, 300, 120, 680, 10), 6000) << "the card's gold bar";
    EXPECT_GT(pixelsLike(gold, 380, 160, 520, 70), 1500) << "LEVEL COMPLETE!";
    EXPECT_GT(pixelsLike(gold, 585, 265, 110, 110), 6000) << "the level badge";
    EXPECT_GT(pixelsLike({0.15f, 0.65f, 0.3f, 1}, 545, 498, 190, 64), 5000) << "NEXT LEVEL";
}

TEST_F(GameplayWindowTest, TheFailurePanelShowsTheReasonWithItsIcon) {
    const auto r = runWithScreenshot("failure_panel",
                                     "--level 1 --seconds " + std::to_string(kLevelOneIntro + 32));
    ASSERT_TRUE(picture);
    EXPECT_EQ(r["gameplay"]["panels"], nlohmann::json::array({"LevelFailed"})) << r;
    EXPECT_EQ(r["gameplay"]["lossReason"], "OUT OF TIME\nOR OUT OF TRIES");
    EXPECT_GT(pixelsLike({0.9f, 0.2f, 0.15f, 1}, 300, 150, 680, 10), 6000) << "the card's red bar";
    EXPECT_GT(pixelsLike({1, 0.45f, 0.35f, 1}, 480, 290, 420, 100), 800) << "the reason";
    EXPECT_GT(pixelsLike({0.86f, 0.2f, 0.16f, 1}, 370, 290, 100, 100), 2000) << "the icon";
    EXPECT_GT(pixelsLike({0.2f, 0.45f, 0.85f, 1}, 435, 468, 190, 64), 5000) << "RETRY";
}

}  // namespace
