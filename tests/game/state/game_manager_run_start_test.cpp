// The start of a run: the progress record is created and loaded once, by whoever starts first.
#include <gtest/gtest.h>

#include "game/state/game_manager.h"
#include "game/state/kvx_save_load.h"
#include "save_test_fixture.h"

namespace {

// The services' teardown puts the game state back, so every test starts with no run.
class RunStartTest : public SaveTest {
  protected:
    GameManager& game = GameManager::Instance();
};

TEST_F(RunStartTest, LoadsTheSavedRecordAndSetsInitialized) {
    SaveData::Instance->Coins = 900;
    KVX_SaveLoad::SaveProgress();
    SaveData::Instance.reset();

    game.StartRun();
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Coins, 900);
    EXPECT_TRUE(game.Initialized);
    EXPECT_TRUE(log.contains("Game Load Successful --> " + savePath()));
}

TEST_F(RunStartTest, AStartedRunIsNotStartedAgain) {
    game.StartRun();
    SaveData* record = SaveData::Instance.get();
    record->Coins = 5;  // not saved: a second load would lose it

    game.StartRun();
    EXPECT_EQ(SaveData::Instance.get(), record);
    EXPECT_EQ(SaveData::Instance->Coins, 5);
}

}  // namespace
