/*
 * Checks how the game manager turns finished tasks, losses, timer pauses and player switches into
 * calls on the gameplay controller. The fixture builds one tagged object that holds a recording
 * controller and a KVXDemo. The tests call the manager directly or through KVXDemo, and what
 * arrives is kept as strings in call order, so comparing the list checks arguments and order
 * together.
 */
#include "game/state/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/state/game_controller_link.h"
#include "game/state/game_keys.h"
#include "game/state/kvx_demo.h"
#include "tests/support/engine_test.h"

namespace {

// Stands in for the gameplay controller and writes down what reaches it.
class RecordingController : public eng::Component, public GameControllerLink {
  public:
    void OnLevelCheck(int reasonIndex) override {
        calls.push_back("OnLevelCheck " + std::to_string(reasonIndex));
    }
    void SwitchPlayer(int index, bool active) override {
        calls.push_back("SwitchPlayer " + std::to_string(index) + (active ? " on" : " off"));
    }
    void setTimerPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

    std::vector<std::string> calls;
};

class GameManagerTest : public tj::test::EngineTest {
  protected:
    void SetUp() override {
        eng::GameObject& object = eng::GameObject::create("GameController");
        // The test never hands the recorder to the manager, which has to find it in the scene by
        // itself.
        object.setTag(std::string(SceneTags::GameController));
        controller = &object.addComponent<RecordingController>();
        demo = &object.addComponent<KVXDemo>();
    }

    eng::Engine engine;
    eng::LogCapture log;
    GameManager& game = GameManager::Instance();
    RecordingController* controller = nullptr;
    KVXDemo* demo = nullptr;
};

TEST_F(GameManagerTest, TaskCompleteCountsDownToZeroAndAlwaysChecksTheLevel) {
    ASSERT_EQ(&GameManager::Instance(), &game);
    struct Case {
        int before, after;
    };
    // Starting from 2, 1 and 0 the count ends at 1, 0 and 0, so it stops at zero, yet reason 0 is
    // still sent each time.
    for (Case c : {Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
        controller->calls.clear();
        game.Objectives = c.before;
        game.TaskComplete();
        EXPECT_EQ(game.Objectives, c.after) << "from " << c.before;
        EXPECT_EQ(controller->calls, std::vector<std::string>{"OnLevelCheck 0"});
    }
}

TEST_F(GameManagerTest, OnlyTheFirstLossReachesTheController) {
    game.GameLoose(2);
    EXPECT_EQ(game.GameStatus, "Loose");
    EXPECT_EQ(controller->calls, std::vector<std::string>{"OnLevelCheck 2"});
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0);

    // A different reason than the first, so a forwarded second loss would show as "OnLevelCheck 0"
    // in the list.
    game.GameLoose(0);
    EXPECT_EQ(controller->calls, std::vector<std::string>{"OnLevelCheck 2"});
    EXPECT_TRUE(log.contains("Game loose being called multiple times !", eng::LogLevel::Warning));
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1);
}

TEST_F(GameManagerTest, SceneEventsAreForwardedThroughKVXDemo) {
    game.Objectives = 3;
    demo->TaskComplete();
    demo->PauseTimer();
    demo->ResumeTimer();
    // KVXDemo passes only an index and it arrives as "on"; switching a player off goes through the
    // manager below.
    demo->SwitchPlayer(2);
    game.SwitchPlayer(1, false);
    demo->GameLoose(1);
    EXPECT_EQ(game.Objectives, 2);
    EXPECT_EQ(game.GameStatus, "Loose");
    EXPECT_EQ(controller->calls,
              (std::vector<std::string>{"OnLevelCheck 0", "pause", "resume", "SwitchPlayer 2 on",
                                        "SwitchPlayer 1 off", "OnLevelCheck 1"}));
}

TEST_F(GameManagerTest, WithoutAGameplayControllerNothingIsForwardedAndNothingBreaks) {
    // Deactivating the object instead of destroying it keeps the recorder alive, so its list can
    // still be read.
    controller->gameObject().setActive(false);
    game.Objectives = 1;
    game.TaskComplete();
    game.PauseTimer();
    game.GameLoose(0);

    EXPECT_EQ(game.Objectives, 0);
    EXPECT_EQ(game.GameStatus, "Loose");
    EXPECT_TRUE(controller->calls.empty());
    EXPECT_TRUE(
        log.contains("GameManager.TaskComplete: no gameplay controller", eng::LogLevel::Warning));
}

}  // namespace
