// Objectives, the countdown, rewards, unlocking and the outcome panels of the gameplay
// controller.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"
#include "engine/ui/text.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"
#include "gameplay_scene_fixture.h"

namespace {

using eng::LogLevel;

// Adds helpers for following the countdown and the analytics. Most outcomes come in two stages:
// status, rewards and reason change at once, while the sound and the panel follow after a delay,
// so tests check right after the trigger and again after some seconds.
class LevelOutcomeTest : public GameplayScene {
  protected:
    eng::Color timerColor() { return object("Canvas/Timer")->getComponent<eng::Text>()->color; }
    /// Runs whole seconds until the countdown shows this text; false if it never does.
    bool runUntilTimerShows(const std::string& shown) {
        // A frame is a sixteenth of a second, so the limit is 40 seconds, twice the length of the
        // 20-second level. The label is compared before each frame, so a text already on show
        // returns without moving time.
        for (int i = 0; i < 40 * 16; ++i) {
            if (text("Canvas/Timer") == shown) return true;
            frames(1);
        }
        return false;
    }
    // Later events overwrite earlier matches, so the newest one is returned, or null when there is
    // none. The pointer leads into the recorded list, so read it before further events are
    // recorded.
    const eng::Analytics::Event* lastEvent(const std::string& name) {
        const eng::Analytics::Event* found = nullptr;
        for (const auto& e : eng::Analytics::recorded())
            if (e.name == name) found = &e;
        return found;
    }
};

TEST_F(LevelOutcomeTest, ATimedLevelOfTwentySecondsIsLostWhenItsTimeRunsOut) {
    start();
    frames(1);
    // The countdown takes off its first second on the first frame, so 20 seconds show as 00:19
    // almost at once.
    EXPECT_EQ(text("Canvas/Timer"), "00:19");
    // 16 and 15 are the two sides of the warning's limit: the red label and the CountDown object
    // have to start together at 15.
    ASSERT_TRUE(runUntilTimerShows("00:16"));
    EXPECT_NE(timerColor(), eng::Color::red());
    EXPECT_FALSE(active("CountDown"));
    ASSERT_TRUE(runUntilTimerShows("00:15"));
    EXPECT_EQ(timerColor(), eng::Color::red());
    EXPECT_TRUE(active("CountDown"));
    EXPECT_EQ(game.GameStatus, "");

    ASSERT_TRUE(runUntilTimerShows("00:00"));
    // The status changes in the frame that reaches zero, while the panel, checked below, is still
    // hidden.
    EXPECT_EQ(game.GameStatus, "Loose");
    EXPECT_EQ(controller->LevelTime, 0);
    EXPECT_TRUE(controller->TimerPaused);
    EXPECT_FALSE(active("CountDown"));
    EXPECT_FALSE(active("Music1"));
    EXPECT_FALSE(active("Music2"));
    EXPECT_TRUE(active("Canvas/LevelFailed/ReasonBox"));  // reason 0
    EXPECT_EQ(text("Canvas/LevelFailed/ReasonText"), "Time Up");
    EXPECT_FALSE(active("Canvas/LevelFailed"));

    // The sound comes within the first second after the loss, the panel two seconds after it, so
    // this step lands between the two.
    seconds(1);
    EXPECT_TRUE(played("fail"));
    EXPECT_FALSE(active("Canvas/LevelFailed"));
    seconds(1);  // GameLooseDelay
    EXPECT_TRUE(active("Canvas/LevelFailed"));
    // A loss stops the clock when its panel opens and leaves the HUD visible; a win keeps time
    // running and hides the HUD.
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(active("Canvas/HUD"));
    const auto* failed = lastEvent("GamePlay_Failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->values, (std::map<std::string, std::string>{{"GamePlay_Failed ", "1"}}));

    seconds(5);  // time stands still: the label and the status stay
    EXPECT_EQ(text("Canvas/Timer"), "00:00");
    EXPECT_FALSE(played("win"));
    EXPECT_EQ(log.count(LogLevel::Warning), 0);  // one loss only
}

TEST_F(LevelOutcomeTest, TheTimerShowsMinutesAndSecondsWithAtLeastTwoDigits) {
    struct Case {
        int minutes, seconds;
        const char* shown;  // after the first step
    };
    // One step takes a second off: 66 becomes 65 and shows 01:05, 6001 becomes 6000 and shows
    // 100:00, and 10 becomes 9 and shows 00:09. Two digits are thus a minimum, and the minutes may
    // grow past them.
    for (Case c : {Case{1, 6, "01:05"}, Case{100, 1, "100:00"}, Case{0, 10, "00:09"}}) {
        fields["Levels"][0]["Minutes"] = c.minutes;
        fields["Levels"][0]["Seconds"] = c.seconds;
        start();
        frames(1);
        EXPECT_EQ(text("Canvas/Timer"), c.shown);
        EXPECT_EQ(controller->time, c.shown);
    }
}

TEST_F(LevelOutcomeTest, APausedTimerHoldsUntilItIsResumed) {
    start();
    frames(1);
    game.PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    seconds(3);
    EXPECT_EQ(text("Canvas/Timer"), "00:19");
    game.ResumeTimer();
    // One second after resuming gives exactly one step, so the three paused seconds were not
    // stored up and taken off together.
    seconds(1);
    EXPECT_EQ(text("Canvas/Timer"), "00:18");
}

TEST_F(LevelOutcomeTest, EachObjectiveReachedMakesTheNextOneCurrent) {
    start();
    seconds(0.25f);  // the first instruction is typed out
    game.TaskComplete();
    EXPECT_EQ(game.Objectives, 1);
    EXPECT_FALSE(active("Level1/Finish1"));
    EXPECT_TRUE(active("Level1/Finish2"));
    EXPECT_EQ(controller->FinishCount, 2);
    // The new instruction starts with its first letter in the same call that completes the old
    // objective, without waiting for a frame.
    EXPECT_EQ(text("Canvas/InstructionBox/Instruction"), "U");
    seconds(0.25f);
    EXPECT_EQ(text("Canvas/InstructionBox/Instruction"), "Up");
    EXPECT_FALSE(active("Canvas/LevelComplete"));

    game.TaskComplete();
    EXPECT_EQ(game.Objectives, 0);
    EXPECT_FALSE(active("Level1/Finish2"));
}

TEST_F(LevelOutcomeTest, AWinStopsTheCountdownPaysByTheTimeLeftAndShowsTheWinPanel) {
    // A fresh record starts with no coins, and marking the run as initialized lets the controller
    // go on using it.
    SaveData::Instance = std::make_unique<SaveData>();
    game.Initialized = true;
    start();
    ASSERT_TRUE(runUntilTimerShows("00:11"));  // 55 % of the time left
    game.TaskComplete();
    game.TaskComplete();
    // 11 of 20 seconds are left, which is 55 percent.
    EXPECT_FLOAT_EQ(controller->TimePerct, 55);
    // Both bands hold 55 %: both pay, in order; the label keeps the last coin reward.
    EXPECT_EQ(SaveData::Instance->Coins, 350);
    EXPECT_EQ(text("Canvas/Reward"), "YOUR REWARD IS : 250");
    // The first band pays 100 coins; the second pays 250 coins and then 7 of another kind. Coins
    // add up to 350, while this field holds the last reward of any kind. The number in the log
    // lines restarts at 0 for the second band.
    EXPECT_EQ(controller->reward, 7);
    for (const char* line :
         {"Reward # 0-> 100 Coins", "Reward # 0-> 250 Coins", "Reward # 1-> 7 Other"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_FALSE(active("Music1"));
    EXPECT_EQ(SaveData::Instance->Level, 2);  // unlocked and saved at once
    EXPECT_NE(saveText().find("\"Coins\": 350"), std::string::npos);

    // The steps are whole frames: 14 frames are 0.875 s, the 15th at 0.9375 s is the first past
    // 0.9 s, and nine more reach 24 frames, or 1.5 s.
    seconds(0.875f);
    EXPECT_FALSE(played("win"));
    seconds(0.0625f);  // 0.9 s
    EXPECT_TRUE(played("win"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    seconds(0.5625f);  // GameWinDelay 1.5 s
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_FALSE(active("Canvas/FinalComplete"));
    EXPECT_FALSE(active("Canvas/HUD"));
    EXPECT_EQ(text("Canvas/LevelNumber"), "1");
    const auto* completed = lastEvent("GamePlay_Completed");
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->values,
              (std::map<std::string, std::string>{{"GamePlay_Completed ", "1"}}));

    seconds(3);
    EXPECT_EQ(text("Canvas/Timer"), "00:11");  // stopped where it was
    EXPECT_EQ(controller->LevelTime, 11);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(played("fail"));
}

TEST_F(LevelOutcomeTest, ABandPaysWhenTheWholePercentOfTimeLeftLiesInIt) {
    struct Case {
        int levelSeconds;
        bool timed;
        float left;
        int minTime, maxTime;
        int coins;
    };
    // 45 of 120 seconds are 37.5 percent, cut down to 37. The 38..100 band would pay if the value
    // were rounded up, and the 37..37 band would fail if the fraction were kept. The last case has
    // no time left and still pays, because 0 lies in 0..0.
    const std::vector<Case> cases = {
        {120, true, 45, 30, 60, 5},      // 37.5 % counts as 37
        {120, true, 45, 38, 100, 0},     //
        {120, true, 45, 37, 37, 5},      // both bounds inclusive
        {120, false, 120, 100, 100, 5},  // an untimed level keeps its whole time
        {120, true, 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " of " << c.levelSeconds << " s in "
                                        << c.minTime << ".." << c.maxTime);
        SaveData::Instance = std::make_unique<SaveData>();
        game.Initialized = true;
        nlohmann::json& level = fields["Levels"][0];
        level["Minutes"] = 0;
        level["Seconds"] = c.levelSeconds;
        level["isTimeBased"] = c.timed;
        // One band with one reward of 5; no kind is given, and the amount is paid as coins.
        level["RewardLevels"] = {{{"MinTime", c.minTime},
                                  {"MaxTime", c.maxTime},
                                  {"RewardInfo", {{{"RewardAmount", 5}}}}}};
        start();
        // The time left is set by hand and no frame runs before the check, so the countdown can't
        // change it. With the objective count at 0, the direct call takes the win branch.
        controller->LevelTime = c.left;
        game.Objectives = 0;
        controller->OnLevelCheck(0);
        EXPECT_EQ(SaveData::Instance->Coins, c.coins);
    }
}

TEST_F(LevelOutcomeTest, TheLastPlayableLevelShowsTheFinalPanel) {
    struct Case {
        int level, playable;
        bool final;
        const char* number;
    };
    // The final panel appears when the level equals the playable count, so level 20 with a count
    // of 6 gets the normal panel. Level 13 is numbered 3 within its track, while 10 and 20 keep
    // their full number; on the final panel the number label stays empty.
    for (Case c : {Case{10, 10, true, ""}, Case{10, 20, false, "10"}, Case{13, 20, false, "3"},
                   Case{20, 20, true, ""}, Case{20, 6, false, "20"}, Case{6, 6, true, ""}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.playable);
        levelsUpTo(20);
        fields["PlayableLevels"] = c.playable;
        game.CurrentLevel = c.level;
        start();
        game.TaskComplete();
        seconds(1.5f);
        EXPECT_EQ(active("Canvas/FinalComplete"), c.final);
        EXPECT_EQ(active("Canvas/LevelComplete"), !c.final);
        EXPECT_EQ(text("Canvas/LevelNumber"), c.number);
    }
}

TEST_F(LevelOutcomeTest, AWinUnlocksTheNextLevelOfItsTrackOnlyFromTheHighestUnlocked) {
    struct Case {
        int level, unlocked, unlocked2;
        int after, after2;
    };
    // Level counts over both tracks and Level2 counts from level 11, so level 12 is compared with
    // Level2 as 2. Winning 11 with counts 11 and 1 raises both, winning 12 with 3 and 2 raises
    // just the second, and winning 3 with 5 unlocked is a replay that raises nothing. Level 20
    // takes Level2 from 10 to 11.
    for (Case c : {Case{1, 1, 1, 2, 1}, Case{3, 5, 1, 5, 1}, Case{11, 11, 1, 12, 2},
                   Case{12, 3, 2, 3, 3}, Case{12, 3, 1, 3, 1}, Case{20, 4, 10, 4, 11}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " with Level " << c.unlocked
                                        << ", Level2 " << c.unlocked2);
        levelsUpTo(20);
        fields["PlayableLevels"] = 20;
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Level = c.unlocked;
        SaveData::Instance->Level2 = c.unlocked2;
        game.Initialized = true;
        game.CurrentLevel = c.level;
        start();
        while (game.Objectives > 0) game.TaskComplete();
        EXPECT_EQ(SaveData::Instance->Level, c.after);
        EXPECT_EQ(SaveData::Instance->Level2, c.after2);
    }
    // The last case's record reached the file.
    EXPECT_NE(saveText().find("\"Level2\": 11"), std::string::npos);
}

TEST_F(LevelOutcomeTest, ALossWithNoObjectiveLeftTakesTheWinBranchButShowsTheFailurePanel) {
    SaveData::Instance = std::make_unique<SaveData>();
    game.Initialized = true;
    start();
    // Setting the count directly makes a win and a loss true at once, without a TaskComplete call
    // that would have settled the level first.
    game.Objectives = 0;
    game.GameLoose(1);
    // No time has passed, so 100 percent is left. Only the 250-coin band reaches that far; the
    // 100-coin band, which also paid at 55 percent, does not.
    EXPECT_EQ(SaveData::Instance->Coins, 250);             // the rewards of the whole time left
    EXPECT_FALSE(active("Canvas/LevelFailed/ReasonBox"));  // no reason on this branch
    seconds(2);
    EXPECT_TRUE(played("win"));
    EXPECT_TRUE(active("Canvas/LevelFailed"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    EXPECT_EQ(eng::Time::timeScale(), 0);
}

TEST_F(LevelOutcomeTest, AFurtherLevelCheckAfterAWinPaysAgainAndShowsTheOutcomeAgain) {
    SaveData::Instance = std::make_unique<SaveData>();
    game.Initialized = true;
    start();
    game.TaskComplete();
    game.TaskComplete();
    seconds(2);
    ASSERT_TRUE(active("Canvas/LevelComplete"));
    // The screen is put back by hand, since otherwise the panel still open from the first win
    // would satisfy the checks at the end.
    object("Canvas/LevelComplete")->setActive(false);
    object("Canvas/HUD")->setActive(true);

    EXPECT_EQ(SaveData::Instance->Coins, 250);
    // The count is already 0 and this call still wins. The countdown stopped at the first win, so
    // the full time is still left and the same 250 coins are paid again.
    game.TaskComplete();
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    seconds(2);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    EXPECT_FALSE(active("Canvas/HUD"));
}

TEST_F(LevelOutcomeTest, InFreeModeAFinishWinsOnlyWhenNoObjectiveIsLeftOver) {
    eng::Preferences::setInt(PrefKeys::FreeMode, 1);
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = 2;
    game.Initialized = true;
    game.CurrentLevel = 2;  // still held from the last level
    // Free mode does not set its own count, so this leftover decides how many finishes a win
    // takes, here two.
    game.Objectives = 2;
    start();
    game.TaskComplete();  // 1 left: not a win
    seconds(2);
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    EXPECT_EQ(SaveData::Instance->Level, 2);

    game.TaskComplete();  // none left: a win, without rewards, for level 2
    seconds(2);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
    // The win is credited to the level still held: 2 equals the highest unlocked level, so 3
    // opens.
    EXPECT_EQ(SaveData::Instance->Level, 3);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
}

TEST_F(LevelOutcomeTest, ALossReasonPastTheListIsReportedAndShowsNoReason) {
    start();
    // Index 0 is "Time Up" and 1 is "Drowned", so 2 is the first index past the list. The missing
    // reason must not stop the loss, whose panel still has to open.
    game.GameLoose(2);  // two reasons in the list
    EXPECT_TRUE(log.contains("Game over reason for index 2 does not exist !", LogLevel::Error));
    EXPECT_FALSE(active("Canvas/LevelFailed/ReasonBox"));
    seconds(2);
    EXPECT_TRUE(active("Canvas/LevelFailed"));
}

TEST_F(LevelOutcomeTest, ALossShowsItsReasonOnlyWhenTheControllerIsReasonBased) {
    for (bool reasonBased : {true, false}) {
        fields["ReasonBased"] = reasonBased;
        // The reset drops the loss of the first pass, so the second one starts with a clean
        // status.
        GameManager::reset();
        game.CurrentLevel = 1;
        start();
        game.GameLoose(1);
        EXPECT_EQ(active("Canvas/LevelFailed/ReasonBox"), reasonBased);
        EXPECT_EQ(text("Canvas/LevelFailed/ReasonText"), reasonBased ? "Drowned" : "");
    }
}

TEST_F(LevelOutcomeTest, LevelChecksWithoutObjectivesOrRewardsWarn) {
    fields["Levels"][0]["Objectives"] = nlohmann::json::array();
    fields["Levels"][0]["RewardLevels"] = nlohmann::json::array();
    start();
    // The start reports the same missing objectives as an error. Clearing the log leaves just what
    // the level check adds, where the objectives are a warning and the rewards an error.
    log.clear();
    controller->OnLevelCheck(0);  // a level without objectives ends at its first check
    EXPECT_TRUE(
        log.contains("No Objectives have been defined in the inspector !", LogLevel::Warning));
    EXPECT_TRUE(log.contains("No rewards have been defined in the inspector !", LogLevel::Error));
    seconds(2);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
}

TEST_F(LevelOutcomeTest, ANegativeCountThatIsNotALossChangesNothing) {
    start();
    // A win needs a count of exactly 0 and a loss needs its status. With -1 and no status neither
    // branch applies, so the music goes on and no panel opens even after three seconds.
    game.Objectives = -1;
    controller->OnLevelCheck(0);
    seconds(3);
    EXPECT_TRUE(active("Music1"));
    EXPECT_FALSE(active("Canvas/LevelComplete"));
    EXPECT_FALSE(active("Canvas/LevelFailed"));
}

}  // namespace
