// The front end in a real window (under Xvfb; skipped without a display): a player clicks from
// the main menu through bike selection and level selection into level 1, and Escape walks back
// one screen at a time. Each screen's start shows in the game's output (the menus ask for the
// top banner when they start), so the test waits for it instead of guessing load times.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/temp_directory.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"
#include "tests/app/child_process.h"
#include "tests/app/x_client.h"
#include "tests/support/scoped_env.h"

namespace {

using tj::test::ChildProcess;
using tj::test::XClient;

constexpr const char* kSceneStarted = "AdManager.ShowBannerTop";

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

class MenusWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
        x = std::make_unique<XClient>(std::getenv("DISPLAY"));
        ASSERT_TRUE(*x) << "cannot open the display";
    }

    /// A save file with this balance and no bikes yet: the catalogue's locks apply.
    void saveCoins(int coins) {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Coins = coins;
        nlohmann::json file = nlohmann::json::parse(KVX_SaveLoad::SaveObjectJSON());
        file["hashOfSaveData"] = KVX_SaveLoad::HashGenerator(KVX_SaveLoad::SaveObjectJSON());
        SaveData::Instance.reset();
        std::ofstream(data / "SavedGame.json") << file.dump(4);
    }
    /// Starts the game as a player does (at the first-launch dialog), waits for its window and
    /// clicks through the dialog's ACCEPT and the consent panel's YES (offline, it asks).
    void start() {
        game = std::make_unique<ChildProcess>(
            std::vector<std::string>{TIDEJUMP_BINARY, "--seconds", "150", "--data-dir",
                                     data.path().string(), "--report",
                                     (data / "report.json").string()},
            data / "output.txt");
        ASSERT_TRUE(game->started());
        window = x->windowOf(game->pid(), 20);
        ASSERT_NE(window, 0u) << game->output();
        scale = x->size(window).first / 1280.0;  // the window keeps the screen's 16:9
        // ACCEPT and YES are both under this point; clicked until the main menu starts.
        ChildProcess::poll(40, [&] {
            click(790, 515);
            return occurrences(game->output(), kSceneStarted) > 0;
        });
    }
    /// Waits until the output holds the text this many times; false after the time.
    bool waitFor(const std::string& text, std::size_t count = 1, double seconds = 40) {
        return ChildProcess::poll(seconds,
                                  [&] { return occurrences(game->output(), text) >= count; });
    }
    /// A click at a point of the 1280 x 720 layout, then time for the game to take it.
    void click(int px, int py) {
        x->click(window, static_cast<int>(px * scale), static_cast<int>(py * scale));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    void escape() {
        x->tapKey(window, "Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    /// Clicks PLAY until the main menu takes it: its splash covers it for the first seconds.
    bool play() {
        return ChildProcess::poll(40, [&] {
            click(640, 630);
            return occurrences(game->output(), "main_menu_completed") > 0;
        });
    }
    /// Ends the run as its time would, and returns its report.
    nlohmann::json finish() {
        game->send(SIGTERM);
        EXPECT_EQ(game->wait(30), 0) << game->output();
        return readJson(data / "report.json");
    }

    eng::TempDirectory data{"tidejump-menus-window"};
    tj::test::ScopedEnv locale{"LC_ALL", "C"};
    std::unique_ptr<XClient> x;
    std::unique_ptr<ChildProcess> game;
    XClient::WindowId window = 0;
    double scale = 1;
};

// Points of the layout: bike selection's arrows, its unlock/select button, the purchase
// dialog's pay button; level selection's career card and its first level.
constexpr int kNextX = 785, kPrevX = 85, kArrowY = 360;
constexpr int kBottomX = 640, kBottomY = 635;
constexpr int kPayX = 640, kPayY = 390;
constexpr int kCareerX = 260, kCareerY = 380;
constexpr int kLevelOneX = 340, kLevelOneY = 320;

TEST_F(MenusWindowTest, APlayerBuysABikeAndRidesLevelOne) {
    saveCoins(2000);
    start();
    ASSERT_TRUE(waitFor(kSceneStarted, 1)) << game->output();
    ASSERT_TRUE(play()) << game->output();
    ASSERT_TRUE(waitFor(kSceneStarted, 2)) << "bike selection: " << game->output();
    // TRAIL costs 2500: its pay button refuses; Escape closes the dialog.
    click(kNextX, kArrowY);
    click(kNextX, kArrowY);
    click(kBottomX, kBottomY);
    click(kPayX, kPayY);
    escape();
    // SPRINT costs 1500: bought, and ridden.
    click(kPrevX, kArrowY);
    click(kBottomX, kBottomY);
    click(kPayX, kPayY);
    click(kBottomX, kBottomY);
    ASSERT_TRUE(waitFor(kSceneStarted, 3)) << "level selection: " << game->output();
    click(kCareerX, kCareerY);
    click(kLevelOneX, kLevelOneY);
    ASSERT_TRUE(waitFor(kSceneStarted, 4)) << "the gameplay scene: " << game->output();

    const nlohmann::json report = finish();
    EXPECT_EQ(report["activeScene"], "GamePlay") << report;
    EXPECT_EQ(report["gameplay"]["level"], 1) << report;
    EXPECT_EQ(report["gameplay"]["bike"], 1) << report;
    const nlohmann::json save = readJson(data / "SavedGame.json");
    EXPECT_EQ(save["Coins"], 500) << save;
    std::vector<bool> locks;
    for (const auto& bike : save["Players"]) locks.push_back(bike["Lock"].get<bool>());
    EXPECT_EQ(locks, (std::vector<bool>{false, false, true, true, true})) << save;
}

TEST_F(MenusWindowTest, EscapeWalksBackOneScreenAtATime) {
    start();
    ASSERT_TRUE(waitFor(kSceneStarted, 1)) << game->output();
    ASSERT_TRUE(play()) << game->output();
    ASSERT_TRUE(waitFor(kSceneStarted, 2)) << game->output();
    click(kBottomX, kBottomY);  // select the standard bike
    ASSERT_TRUE(waitFor(kSceneStarted, 3)) << game->output();
    click(kCareerX, kCareerY);
    escape();  // closes the career panel only
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(occurrences(game->output(), "level_selection_to_player_selection"), 0u);
    escape();
    ASSERT_TRUE(waitFor("level_selection_to_player_selection")) << game->output();
    ASSERT_TRUE(waitFor(kSceneStarted, 4)) << game->output();
    escape();
    ASSERT_TRUE(waitFor("player_selection_to_main_menu")) << game->output();
    ASSERT_TRUE(waitFor(kSceneStarted, 5)) << game->output();

    const nlohmann::json report = finish();
    EXPECT_EQ(report["activeScene"], "MainMenu") << report;
}

}  // namespace
