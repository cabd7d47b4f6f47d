// The timed-reward panel of the main menu across restarts and clock changes.
#include <cstdint>
#include <fstream>

#include "engine/kits/timed_rewards.h"
#include "engine/platform/preferences.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace {

class TimedRewardsTest : public MenuScene {
  protected:
    void SetUp() override {
        eng::TimedRewards::setClock([this] { return now; });
    }
    void TearDown() override { eng::TimedRewards::setClock(nullptr); }
    /// Opens the main menu as a new run would, past its splash.
    eng::TimedRewards& run() {
        GameManager::reset();
        SaveData::Instance.reset();
        open("MainMenu");
        seconds(8);  // past the splash
        return *object("/Canvas/TimeReward")->getComponent<eng::TimedRewards>();
    }
    std::int64_t now = 1'800'000'000;
};

TEST_F(TimedRewardsTest, TheWaitSurvivesARestartAndAClockSetBackNeverPaysTwice) {
    eng::TimedRewards& first = run();
    first.Claim();
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    const auto wait = static_cast<std::int64_t>(first.waitSeconds);
    struct Step {
        std::int64_t at;
        bool pays;
        int coins;
    };
    // Restarts at each step: the times come from the file.
    for (Step step :
         {Step{now + wait - 1, false, 500}, Step{now - 3600, false, 500},
          Step{now - 3600 + wait - 1, false, 500}, Step{now - 3600 + wait, true, 1500}}) {
        now = step.at;
        eng::TimedRewards& panel = run();
        EXPECT_EQ(panel.ready(), step.pays) << step.at;
        panel.Claim();
        EXPECT_EQ(SaveData::Instance->Coins, step.coins) << step.at;
    }
}

TEST_F(TimedRewardsTest, ADamagedFileIsReportedOnceAndStartsAFullWait) {
    std::ofstream(eng::Preferences::filePath().parent_path() / "timed_rewards.json")
        << "{ not json";
    eng::TimedRewards& panel = run();
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
    EXPECT_FALSE(panel.ready());
    EXPECT_EQ(text("/Canvas/TimeReward/Countdown"), "NEXT REWARD IN 04:00:00");
}

}  // namespace
