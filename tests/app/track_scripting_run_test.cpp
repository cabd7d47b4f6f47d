// The gameplay scene's track scripting, played headless by the executable: the level intros
// and their skip, the tutorial of the first play, the lake's respawns and the final fall.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/gameplay_run.h"

namespace {

using tj::test::GameplayRuns;

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

bool handedOver(const nlohmann::json& report) {
    const auto& g = report["gameplay"];
    return g["hudShown"] == true && g["waterOn"] == true && g["timerPaused"] == false;
}

TEST(TrackScriptingRunTest, BothIntrosHoldTheRideUntilTheirHandOverAndASkipShortensThem) {
    struct Row {
        const char* level;
        const char* skip;  // the skip button's click, or ""
        double seconds;
        bool handedOver;
        double timeScale;
        const char* camera;  // the camera drawn on top
    };
    // Level 1's lift intro hands over at 15.1 s, level 3's tower intro at 14.5 s; a skip from
    // 3.2 s runs the rest up to the camera switch at seven times speed.
    const Row rows[] = {
        {"1", "", 5, false, 1, "StartCamera"},
        {"1", "", 14.9, false, 1, "Main Camera"},
        {"1", "", 15.4, true, 1, "Main Camera"},
        {"3", "", 5, false, 1, "StartCamera"},
        {"3", "", 14.3, false, 1, "Main Camera"},
        {"3", "", 14.8, true, 1, "Main Camera"},
        {"1", "3.2 Click /Canvas/SkipB\n", 3.6, false, 7, "StartCamera"},
        {"1", "3.2 Click /Canvas/SkipB\n", 9.5, true, 1, "Main Camera"},
        {"3", "3.2 Click /Canvas/SkipA\n", 3.6, false, 7, "StartCamera"},
        {"3", "3.2 Click /Canvas/SkipA\n", 9.5, true, 1, "Main Camera"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("level ") + row.level + " at " + std::to_string(row.seconds));
        GameplayRuns runs;
        const auto r = runs.headless(std::string("--level ") + row.level, row.seconds, row.skip);
        EXPECT_EQ(handedOver(r), row.handedOver) << r;
        EXPECT_NEAR(r["timeScale"].get<double>(), row.timeScale, 1e-6);
        EXPECT_EQ(r["gameplay"]["cameras"].back(), row.camera);
        EXPECT_EQ(r["gameplay"]["outcome"], "playing");
        EXPECT_EQ(r["warnings"], 0) << runs.output;
        EXPECT_EQ(r["errors"], 0);
    }
}

TEST(TrackScriptingRunTest, TheTutorialRunsOnTheFirstPlayOfLevelOneOnly) {
    GameplayRuns runs(/*tutorialSeen=*/false);  // one data folder for both plays
    // Step 0 opens a second after the hand-over, in deep slow motion, until OK.
    const auto first = runs.headless("--level 1", 16.4);
    EXPECT_EQ(first["gameplay"]["tutorialStep"], 0) << first;
    EXPECT_NEAR(first["timeScale"].get<double>(), 0.05, 1e-6);
    EXPECT_EQ(GameplayRuns::readJson(runs.data / "preferences.json")["ShowTutorial"], 1);

    const auto second = runs.headless("--level 1", 16.4);
    EXPECT_TRUE(second["gameplay"]["tutorialStep"].is_null()) << second;
    EXPECT_EQ(second["timeScale"], 1);
}

TEST(TrackScriptingRunTest, ConfirmingAStepRidesOnAtFullSpeedUntilTheNextInstructionCube) {
    struct Row {
        double seconds;
        nlohmann::json step;
        double timeScale;
    };
    // OK at 16.5 s, then full throttle: the first cube, 20 m down the lane, comes after 20 s.
    const Row rows[] = {{16.7, nullptr, 1}, {19, nullptr, 1}, {21, 1, 0.05}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        GameplayRuns runs(/*tutorialSeen=*/false);
        const auto r = runs.headless("--level 1", row.seconds,
                                     "16.5 Click /Tutorial/Panels/Ok\n16.6 Vertical 1\n");
        EXPECT_EQ(r["gameplay"]["tutorialStep"], row.step) << r;
        EXPECT_NEAR(r["timeScale"].get<double>(), row.timeScale, 1e-6);
    }
}

TEST(TrackScriptingRunTest, TheLastGateSwitchesToTheFinishCameraAndWins) {
    struct Row {
        double seconds;
        const char* outcome;
        const char* camera;
    };
    // Full throttle from level 1's hand-over: the second gate comes after about 29 s.
    const Row rows[] = {{20, "playing", "Main Camera"}, {32, "won", "FinalCamera"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        GameplayRuns runs;
        const auto r = runs.headless("--level 1", row.seconds, "16 Vertical 1\n");
        EXPECT_EQ(r["gameplay"]["outcome"], row.outcome) << r;
        EXPECT_EQ(r["gameplay"]["cameras"], nlohmann::json::array({row.camera}));
    }
}

// Level 3, full throttle after its intro past the checkpoint (110 m down the lane), then hard
// right into the lake, over and over: each respawn puts the bike back at the checkpoint.
const std::string kIntoTheLake = "15 Vertical 1\n23 Horizontal 1\n";

TEST(TrackScriptingRunTest, ThreeFallsRespawnAtTheCheckpointAndTheFourthLosesWithTheSplash) {
    struct Row {
        double seconds;
        int respawnsLeft;
        const char* outcome;
    };
    // The falls come at about 25.5, 28.5 and 31.8 s; each row looks just after one.
    const Row rows[] = {
        {22, 3, "playing"}, {25.7, 2, "playing"}, {28.8, 1, "playing"}, {32.1, 0, "playing"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        GameplayRuns runs;
        const auto r = runs.headless("--level 3", row.seconds, kIntoTheLake);
        const auto& g = r["gameplay"];
        EXPECT_EQ(g["respawnsLeft"], row.respawnsLeft) << r;
        EXPECT_EQ(g["outcome"], row.outcome);
        EXPECT_FALSE(g["splash"]);
        if (row.respawnsLeft < 3) {
            EXPECT_NEAR(r["player"]["position"][0].get<double>(), 144, 4) << "level 3's lane";
            EXPECT_NEAR(r["player"]["position"][2].get<double>(), 440, 4) << "the checkpoint";
        }
    }
    GameplayRuns runs;
    const auto lost = runs.headless("--level 3", 40, kIntoTheLake);
    const auto& g = lost["gameplay"];
    EXPECT_EQ(g["outcome"], "lost") << lost;
    EXPECT_TRUE(g["splash"]);
    EXPECT_EQ(g["panels"], nlohmann::json::array({"LevelFailed"}));
    EXPECT_EQ(lost["timeScale"], 0);
    const std::string log = runs.log();
    EXPECT_EQ(occurrences(log, "respawn voice-over"), 3u) << log;
    EXPECT_EQ(occurrences(log, "fail voice-over"), 1u);
}

TEST(TrackScriptingRunTest, TheFailurePanelAfterTheLastFallRetriesAndGoesToTheMenu) {
    struct Row {
        const char* button;
        const char* event;
        const char* scene;
    };
    const Row rows[] = {{"Retry", "gameplay_to_replay_level", "GamePlay"},
                        {"Menu", "gameplay_to_main_menu", "MainMenu"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        GameplayRuns runs;
        // Clicked at 40 s: RETRY loads the level again with its intro and a full respawn budget;
        // MENU goes back to the main menu.
        const auto r = runs.headless(
            "--level 3", 60,
            kIntoTheLake + "39 Vertical 0\n39 Horizontal 0\n40 Click /Canvas/LevelFailed/Card/" +
                row.button + "\n");
        EXPECT_EQ(r["activeScene"], row.scene) << r;
        EXPECT_EQ(r["timeScale"], 1);
        EXPECT_NE(runs.log().find(row.event), std::string::npos);
        if (std::string(row.scene) != "GamePlay") continue;
        const auto& g = r["gameplay"];
        EXPECT_EQ(g["outcome"], "playing") << r;
        EXPECT_EQ(g["panels"], nlohmann::json::array());
        EXPECT_EQ(g["respawnsLeft"], 3);
        EXPECT_TRUE(handedOver(r));
    }
}

}  // namespace
