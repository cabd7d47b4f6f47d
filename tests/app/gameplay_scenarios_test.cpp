// The gameplay scene of content/, played headless by the executable with scripted input: the
// level choice of the command line, the ride to the finish gates, the countdown, the panels'
// buttons and what the run leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/gameplay_run.h"

namespace {

using tj::test::GameplayRuns;
using tj::test::kFullThrottle;
using tj::test::kLevelOneIntro;
using tj::test::kLevelThreeIntro;
using tj::test::later;
using tj::test::runGame;

nlohmann::json panels(std::initializer_list<const char*> names) {
    nlohmann::json list = nlohmann::json::array();
    for (const char* name : names) list.push_back(name);
    return list;
}

TEST(GameplayScenarioTest, ReachingBothGatesInOrderWinsPaysBothBandsUnlocksLevelTwoAndSaves) {
    GameplayRuns runs;
    // Level 1: 30 s; the first gate comes at 60 m, the second at 150 m down the lane. A gate
    // switches to the finish camera and to slow motion, half speed. The times count from the
    // end of the level's intro.
    const std::string ride = later(kLevelOneIntro, kFullThrottle);
    const auto halfway = runs.headless("--level 1", kLevelOneIntro + 5.5, ride);
    EXPECT_EQ(halfway["gameplay"]["objectivesLeft"], 1) << halfway;
    EXPECT_EQ(halfway["gameplay"]["outcome"], "playing");
    EXPECT_EQ(halfway["timeScale"], 0.5);
    EXPECT_EQ(halfway["progress"]["coins"], 0);

    const auto won = runs.headless("--level 1", kLevelOneIntro + 16, ride);
    const auto& g = won["gameplay"];
    EXPECT_EQ(g["outcome"], "won") << won;
    EXPECT_EQ(g["objectivesLeft"], 0);
    EXPECT_EQ(g["panels"], panels({"LevelComplete"}));
    // More than half the time left: both bands pay, 100 and 250 coins.
    EXPECT_GE(g["timeLeft"].get<double>(), 15);
    EXPECT_EQ(won["progress"]["coins"], 350);
    EXPECT_EQ(won["progress"]["level"], 2);
    const std::string log = runs.log();
    EXPECT_NE(log.find("Reward # 0-> 100 Coins"), std::string::npos) << log;
    EXPECT_NE(log.find("Reward # 0-> 250 Coins"), std::string::npos);
    const auto save = GameplayRuns::readJson(runs.data / "SavedGame.json");
    EXPECT_EQ(save["Coins"], 350) << save;
    EXPECT_EQ(save["Level"], 2);
    EXPECT_EQ(won["warnings"], 0) << runs.output;
    EXPECT_EQ(won["errors"], 0);
}

TEST(GameplayScenarioTest, AnUntouchedTimedLevelTurnsRedAtFifteenIsLostAtZeroAndTimeStandsStill) {
    struct Row {
        double seconds;
        const char* timer;
        bool red;
        const char* outcome;
        nlohmann::json panels;
        double timeScale;
    };
    // Level 1 counts down from 00:29 at the start, one a second; the failure panel comes 1.5 s
    // after the loss and stops time. Escape, pressed at 35 s, reaches no button under the panel.
    const Row rows[] = {
        {13.5, "00:16", false, "playing", panels({}), 1},
        {14.5, "00:15", true, "playing", panels({}), 1},
        {29.5, "00:00", true, "lost", panels({}), 1},
        {40, "00:00", true, "lost", panels({"LevelFailed"}), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        GameplayRuns runs;
        const auto r = runs.headless("--level 1", kLevelOneIntro + row.seconds,
                                     later(kLevelOneIntro, "35 Escape 1\n35.1 Escape 0\n"));
        const auto& g = r["gameplay"];
        EXPECT_EQ(g["timer"], row.timer) << r;
        EXPECT_EQ(g["timerRed"], row.red);
        EXPECT_EQ(g["outcome"], row.outcome);
        EXPECT_EQ(g["panels"], row.panels);
        EXPECT_EQ(r["timeScale"], row.timeScale);
    }
    GameplayRuns runs;
    const auto stopped = runs.headless("--level 1", kLevelOneIntro + 40);
    EXPECT_EQ(stopped["gameplay"]["lossReason"], "OUT OF TIME\nOR OUT OF TRIES");  // reason 0
    EXPECT_EQ(stopped["gameplay"]["objectivesLeft"], 2);
    EXPECT_NEAR(stopped["simulatedSeconds"].get<double>(), kLevelOneIntro + 30.5, 0.05)
        << "time stood still";
    EXPECT_NEAR(stopped["unscaledSeconds"].get<double>(), kLevelOneIntro + 40, 0.05)
        << "the run still ended";
    EXPECT_EQ(stopped["progress"]["level"], 1);
    EXPECT_EQ(stopped["gameplay"]["respawnsLeft"], 3);
}

TEST(GameplayScenarioTest, RetryOnTheFailurePanelStartsTheLevelAgainWithTimeRunning) {
    GameplayRuns runs;
    // The level starts again with its intro.
    const auto r =
        runs.headless("--level 1", 2 * kLevelOneIntro + 32.5,
                      later(kLevelOneIntro, "31 Click /Canvas/LevelFailed/Card/Retry\n"));
    const auto& g = r["gameplay"];
    EXPECT_EQ(r["timeScale"], 1) << r;
    EXPECT_EQ(g["outcome"], "playing");
    EXPECT_EQ(g["panels"], panels({}));
    EXPECT_EQ(g["timer"], "00:28");  // started again at 31 s
    EXPECT_FALSE(g["timerRed"]);
    EXPECT_EQ(g["level"], 1);
    EXPECT_NE(runs.log().find("gameplay_to_replay_level=====gameplay_to_replay_level======1"),
              std::string::npos);
}

TEST(GameplayScenarioTest, NextLevelLoadsLevelTwoThreeSecondsAfterTheClick) {
    // The win panel is up by 15 s; the button sets time going at full speed again.
    const std::string script =
        later(kLevelOneIntro,
              kFullThrottle + "14 Vertical 0\n16 Click /Canvas/LevelComplete/Card/Next\n");
    GameplayRuns before;
    const auto waiting = before.headless("--level 1", kLevelOneIntro + 18.9, script);
    EXPECT_EQ(waiting["gameplay"]["level"], 1) << waiting;
    EXPECT_EQ(waiting["gameplay"]["panels"], panels({"LevelComplete", "LoadingScreen"}));
    EXPECT_NE(before.log().find("gameplay_to_next_level=====gameplay_to_next_level======1"),
              std::string::npos);

    GameplayRuns after;
    const auto next = after.headless("--level 1", kLevelOneIntro + 19.1, script);
    const auto& g = next["gameplay"];
    EXPECT_EQ(g["level"], 2) << next;
    EXPECT_EQ(g["outcome"], "playing");
    EXPECT_EQ(g["panels"], panels({}));
    EXPECT_FALSE(g["timed"]);
    EXPECT_EQ(g["timer"], "--:--");
    EXPECT_EQ(g["objectivesLeft"], 1);
    EXPECT_NEAR(next["player"]["position"][0].get<double>(), 0, 0.5) << "on level 2's lane";
    EXPECT_EQ(next["progress"]["level"], 2);
    EXPECT_EQ(next["timeScale"], 1);
}

TEST(GameplayScenarioTest, TheStartSequencesTakeTurnsFromOneRunToTheNext) {
    GameplayRuns runs;  // one data folder: the "SS" preference carries over
    for (const char* expected : {"StartScene2", "StartScene1", "StartScene2"}) {
        const auto r = runs.headless("--level 2", 0.5);
        EXPECT_EQ(r["gameplay"]["startSequence"], expected) << r;
    }
    EXPECT_EQ(GameplayRuns::readJson(runs.data / "preferences.json")["SS"], 3);
}

TEST(GameplayScenarioTest, AFreeRideHasNoTimerOrInstructionAndStartsAtLevelOnesSpawn) {
    GameplayRuns levelOne, freeRide;
    const auto level = levelOne.headless("--level 1", 1);
    const auto free = freeRide.headless("--free-ride", 1);
    const auto& g = free["gameplay"];
    EXPECT_EQ(g["outcome"], "free ride") << free;
    EXPECT_FALSE(g["timed"]);
    EXPECT_TRUE(g["timer"].is_null()) << "the countdown is hidden";
    EXPECT_TRUE(g["instruction"].is_null()) << "the instruction is hidden";
    EXPECT_TRUE(g["timeLeft"].is_null());
    for (int axis : {0, 2})
        EXPECT_NEAR(free["player"]["position"][axis].get<double>(),
                    level["player"]["position"][axis].get<double>(), 0.01);
    // The free ride's stars lie on level 1's lane; a level has none.
    EXPECT_GE(freeRide.headless("--free-ride", 4, kFullThrottle)["progress"]["coins"], 300);
    EXPECT_EQ(levelOne.headless("--level 1", 4, kFullThrottle)["progress"]["coins"], 0);
}

TEST(GameplayScenarioTest, TheSprintBikeIsTheSecondBikeAndPullsAway) {
    GameplayRuns standard, sprint;
    const std::string ride = later(kLevelThreeIntro, kFullThrottle);
    const auto one = standard.headless("--level 3 --bike 0", kLevelThreeIntro + 3, ride);
    const auto two = sprint.headless("--level 3 --bike 1", kLevelThreeIntro + 3, ride);
    EXPECT_EQ(two["gameplay"]["bike"], 1) << two;
    EXPECT_NEAR(two["player"]["position"][0].get<double>(), 144, 0.5) << "level 3's lane";
    EXPECT_GT(two["player"]["position"][2].get<double>(),
              one["player"]["position"][2].get<double>() + 4);
    EXPECT_EQ(two["errors"], 0) << sprint.output;
}

TEST(GameplayScenarioTest, AFallIntoTheLakeCostsARespawnAndPutsTheBikeBackAtTheStart) {
    // Level 3's lane is the one nearest the water: steer off the street to the right.
    const std::string script =
        later(kLevelThreeIntro, kFullThrottle + "1 Horizontal 1\n2.5 Horizontal 0\n3 Vertical 0\n");
    GameplayRuns dry, fallen;
    EXPECT_EQ(dry.headless("--level 3", kLevelThreeIntro + 2, script)["gameplay"]["respawnsLeft"],
              3);
    // Off the side of the ramp from the intro's platform, the bike reaches the water later.
    const auto r = fallen.headless("--level 3", kLevelThreeIntro + 7, script);
    EXPECT_EQ(r["gameplay"]["respawnsLeft"], 2) << r;
    EXPECT_EQ(r["gameplay"]["outcome"], "playing");
    EXPECT_NEAR(r["player"]["position"][0].get<double>(), 144, 1) << "back on level 3's lane";
    EXPECT_LT(r["player"]["position"][2].get<double>(), 40) << "near its start";
}

TEST(GameplayScenarioTest, EscapePausesTheRideAndResumesIt) {
    const std::string script =
        later(kLevelOneIntro, "1 Escape 1\n1.1 Escape 0\n3 Escape 1\n3.1 Escape 0\n");
    GameplayRuns paused, resumed;
    const auto p = paused.headless("--level 1", kLevelOneIntro + 2, script);
    EXPECT_EQ(p["gameplay"]["panels"], panels({"PauseMenu"})) << p;
    EXPECT_EQ(p["timeScale"], 0);
    const auto r = resumed.headless("--level 1", kLevelOneIntro + 5, script);
    EXPECT_EQ(r["gameplay"]["panels"], panels({})) << r;
    EXPECT_EQ(r["timeScale"], 1);
    EXPECT_NEAR(r["simulatedSeconds"].get<double>(), kLevelOneIntro + 3, 0.1)
        << "two seconds were paused";
    EXPECT_EQ(r["gameplay"]["timer"], "00:26");
}

TEST(GameplayScenarioTest, TheReportOutsideTheGameplaySceneHasNoLevel) {
    GameplayRuns runs;
    const auto r = runs.headless("--scene scenes/test_track.json", 0.5);
    EXPECT_TRUE(r["gameplay"].is_null()) << r;
    EXPECT_EQ(r["progress"]["coins"], 0);
    EXPECT_EQ(r["timeScale"], 1);
}

TEST(GameplayScenarioTest, TheHelpSaysThatSecondsCountUnscaledTime) {
    const auto help = runGame("--help");
    EXPECT_NE(help.output.find("--seconds S         stop after S seconds of unscaled time"),
              std::string::npos)
        << help.output;
}

}  // namespace
