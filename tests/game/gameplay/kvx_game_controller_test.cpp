// The gameplay controller's start-up: level, bike, first objective, scenery, graphics, the run's
// record and the calls to the ad manager.
#include "game/gameplay/kvx_game_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/operation_registry.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/canvas_group.h"
#include "game/state/game_keys.h"
#include "gameplay_scene_fixture.h"

// The registration stands here in a source file; level_outcome_test.cpp includes the same fixture
// header and does not repeat it.
TJ_REGISTER_COMPONENT(RecordingAdManager);

namespace {

using eng::LogLevel;

// Tests first change the game state, the controller's fields or the scene's objects and then call
// start(), which brings up the controller with those values.
class StartUpTest : public GameplayScene {};

TEST_F(StartUpTest, ActivatesTheChosenLevelPlacesTheBikeAndShowsTheFirstObjective) {
    // The status, the stopped clock and the paused audio imitate a run that ended in a loss.
    // Without them the checks below would pass even if the start reset nothing.
    game.GameStatus = "Loose";
    eng::Time::setTimeScale(0);
    eng::AudioSystem::current().setPaused(true);
    start();

    EXPECT_EQ(game.GameStatus, "");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::AudioSystem::current().paused());
    EXPECT_EQ(controller->currentLevel, 1);
    for (const char* panel : {"Canvas/LevelComplete", "Canvas/FinalComplete", "Canvas/LevelFailed",
                              "Canvas/GameExit", "Canvas/Loading", "Canvas/PauseMenu"})
        EXPECT_FALSE(active(panel)) << panel;
    EXPECT_TRUE(active("Canvas/Help"));  // not the controller's
    EXPECT_TRUE(active("Level1"));
    EXPECT_FALSE(active("Level2"));
    EXPECT_TRUE(active("Level1/Finish1"));
    EXPECT_FALSE(active("Level1/Finish2"));
    EXPECT_EQ(object("Level1/Crate")->transform().position(), eng::Vector3(0, 5, 0));
    // Objectives counts down what is still to be reached, while FinishCount is the one-based
    // number of the objective being shown, so a two-objective level starts at 2 and 1.
    EXPECT_EQ(game.Objectives, 2);
    EXPECT_EQ(controller->LevelTime, 20);
    EXPECT_TRUE(controller->isTimerEnabled);
    EXPECT_EQ(controller->FinishCount, 1);

    EXPECT_TRUE(active("Bike0"));
    EXPECT_FALSE(active("Bike1"));
    EXPECT_EQ(controller->PlayerMain.get(), object("Bike0"));
    EXPECT_EQ(controller->player.get(), object("Bike0"));
    EXPECT_EQ(object("Bike0")->transform().position(), eng::Vector3(10, 0, 0));
    EXPECT_NEAR(object("Bike0")->transform().eulerAngles().y, 90, 1e-3);
    auto* group = object("Canvas/Controls0")->getComponent<eng::CanvasGroup>();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
    EXPECT_FALSE(active("Canvas/Controls1"));

    // The first letter appears during the start itself; the rest is typed as frames pass.
    EXPECT_EQ(text("Canvas/InstructionBox/Instruction"), "G");
    EXPECT_TRUE(game.Initialized);
    ASSERT_TRUE(SaveData::Instance);
    // Calling back() on an empty list is undefined, so the test has to stop here when nothing was
    // recorded.
    ASSERT_FALSE(eng::Analytics::recorded().empty());
    const auto& event = eng::Analytics::recorded().back();
    EXPECT_EQ(event.name, "LevelStart");
    // The key ends in a space. The maps are compared exactly, so trimming it in the controller
    // would fail here.
    EXPECT_EQ(event.values, (std::map<std::string, std::string>{{"LevelStart ", "1"}}));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST_F(StartUpTest, TheFirstFrameShowsTheBannerHidesTheFlamesAndKeepsTheScreenOn) {
    start();
    // The first call belongs to the start and the banner to the first frame, so the list is
    // checked once before and once after that frame.
    EXPECT_EQ(ads->calls, std::vector<std::string>{"SetGaid"});
    frames(1);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"SetGaid", "ShowBannerTop"}));
    EXPECT_FALSE(active("Flame1"));
    EXPECT_FALSE(active("Flame2"));
    EXPECT_TRUE(active("Flame3"));
    EXPECT_EQ(controller->NitroParticle.size(), 3u);
    EXPECT_FALSE(eng::Device::screenSleepAllowed());
}

TEST_F(StartUpTest, WithoutAnAdManagerTheCallsAreLoggedAndNothingElseHappens) {
    // This relies on the fixture putting the ad manager first in the list; another order would
    // remove some other object.
    objects.erase(objects.begin());  // the ad manager
    start();
    frames(1);
    EXPECT_TRUE(log.contains("AdManager.SetGaid: no ad manager in the game, no ad"));
    EXPECT_TRUE(log.contains("AdManager.ShowBannerTop: no ad manager in the game, no ad"));
    // Resuming asks for the third kind of ad, which the start and the first frame do not request.
    controller->ResumeGame();
    EXPECT_TRUE(log.contains("AdManager.ShowInterstitial: no ad manager in the game, no ad"));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(StartUpTest, TheInstructionIsTypedOneLetterEveryEighthOfASecond) {
    // The first two letters take more than one byte each in UTF-8, so typing byte by byte would
    // show broken text in the first steps.
    fields["Levels"][0]["Objectives"][0]["Instruction"] = "Çà va";
    start();
    std::vector<std::string> shown{text("Canvas/InstructionBox/Instruction")};
    // Two frames make 0.125 s, so one frame is a sixteenth of a second. The start shows one letter
    // and four steps add the others; the fifth step checks that the finished text stays.
    for (int i = 0; i < 5; ++i) {
        frames(2);  // 0.125 s
        shown.push_back(text("Canvas/InstructionBox/Instruction"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Ç", "Çà", "Çà ", "Çà v", "Çà va", "Çà va"}));
}

TEST_F(StartUpTest, LevelTenAndAboveShowTheSecondTracksScenery) {
    struct Case {
        int level;
        bool firstTrack;
    };
    // Level 9 is the last with the first scenery and 10 the first with the second. Unlocking
    // divides the tracks elsewhere: there the second track's own count begins with level 11.
    for (Case c : {Case{9, true}, Case{10, false}, Case{11, false}}) {
        levelsUpTo(11);
        game.CurrentLevel = c.level;
        start();
        frames(1);
        EXPECT_EQ(active("Old1"), c.firstTrack) << "level " << c.level;
        EXPECT_EQ(active("New1"), !c.firstTrack) << "level " << c.level;
    }
}

TEST_F(StartUpTest, GraphicsFollowTheDevicesMemory) {
    struct Case {
        int megabytes;
        int quality;
        float light;
    };
    // 2048 MB still counts as low and 2049 is the first value that counts as high. The 512 case
    // comes last to show that a later start also lowers the settings again. Both light values are
    // exact in binary, so plain equality holds.
    for (Case c : {Case{2048, 1, 0.25f}, Case{2049, 2, 0.75f}, Case{512, 1, 0.25f}}) {
        eng::Device::setSystemMemoryOverride(c.megabytes);
        start();
        EXPECT_EQ(eng::QualitySettings::getQualityLevel(), c.quality) << c.megabytes << " MB";
        EXPECT_EQ(object("Sun")->getComponent<eng::Light>()->intensity, c.light)
            << c.megabytes << " MB";
    }
}

TEST_F(StartUpTest, TheFirstGameplayStartOfARecordSetsRateUsAndSavesIt) {
    start();
    EXPECT_EQ(SaveData::Instance->RateUs, 1);
    // The record in memory is checked above; this looks at the written file, since a change that
    // was not saved would be lost with the process.
    EXPECT_NE(saveText().find("\"RateUs\": 1"), std::string::npos) << saveText();
}

TEST_F(StartUpTest, ALaterStartLeavesRateUsAndTheFileAlone) {
    game.Initialized = true;  // an earlier scene started the run
    // The handmade record takes the place of one an earlier scene left behind, with RateUs already
    // set, so this start has no reason to write the file.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->RateUs = 1;
    start();
    EXPECT_EQ(SaveData::Instance->RateUs, 1);
    EXPECT_EQ(saveText(), "");  // nothing was saved
}

TEST_F(StartUpTest, FreeModeRidesTheFreeAreaFromLevelOnesSpawnWithoutObjectivesOrTimer) {
    eng::Preferences::setInt(PrefKeys::FreeMode, 1);
    game.CurrentLevel = 2;
    game.Objectives = 5;  // left over from the last level
    // The finish point is switched off beforehand so that a start which wrongly prepares level 2
    // would be seen switching it on.
    sceneObject("Level2/Finish")["active"] = false;
    start();
    // Two seconds are enough for a countdown to step and for an instruction to be typed, had
    // either been started.
    seconds(2);

    EXPECT_TRUE(active("ExtraLevel"));
    EXPECT_FALSE(active("Level1"));
    EXPECT_FALSE(active("Level2"));
    EXPECT_FALSE(active("Level2/Finish"));
    EXPECT_FALSE(active("Canvas/InstructionBox"));
    EXPECT_EQ(text("Canvas/InstructionBox/Instruction"), "old");
    EXPECT_EQ(text("Canvas/Timer"), "");
    EXPECT_FALSE(controller->isTimerEnabled);
    EXPECT_EQ(controller->FinishCount, 0);
    // Free mode leaves the old count alone, whereas a normal start overwrites it. Later finishes
    // in free mode count down from this leftover.
    EXPECT_EQ(game.Objectives, 5);
    // The same spot as in the level 1 start, although the current level is 2.
    EXPECT_EQ(object("Bike0")->transform().position(), eng::Vector3(10, 0, 0));
}

TEST_F(StartUpTest, ConfigurationFaultsAreLoggedAndTheStartGoesOn) {
    struct Case {
        const char* what;
        std::function<void(GameplayScene&)> change;
        std::string line;
        LogLevel level;
    };
    // One setting is broken per case, and the expected line names it. Bike indexes appear in the
    // messages as they are, so 2 is the first past Bike0 and Bike1, while levels and objectives
    // are counted from one: Objectives[1] is reported as Objective->2.
    const std::vector<Case> cases = {
        {"no bikes", [](GameplayScene& s) { s.fields["Players"] = nlohmann::json::array(); },
         "No Players have been assigned in the inspector !", LogLevel::Error},
        {"no objectives",
         [](GameplayScene& s) { s.fields["Levels"][0]["Objectives"] = nlohmann::json::array(); },
         "No Objectives have been defined in the inspector !", LogLevel::Error},
        {"no reward bands",
         [](GameplayScene& s) { s.fields["Levels"][0]["RewardLevels"] = nlohmann::json::array(); },
         "No Rewards have been defined in the inspector !", LogLevel::Error},
        {"an empty instruction",
         [](GameplayScene& s) { s.fields["Levels"][0]["Objectives"][1]["Instruction"] = ""; },
         "Please write insctruction for Level->1 Objective->2 in the inspector !",
         LogLevel::Warning},
        {"a bike index past the bikes", [](GameplayScene& s) { s.game.CurrentPlayer = 2; },
         "Player->2 has not been assigned in the inspector !", LogLevel::Error},
        {"a negative bike index", [](GameplayScene& s) { s.game.CurrentPlayer = -1; },
         "-1 Index not found", LogLevel::Error},
        {"a level the scene does not have", [](GameplayScene& s) { s.game.CurrentLevel = 7; },
         "Level->7 has not been defined in the inspector !", LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may leave a bad bike index or level behind. The reset clears the run's state, so
        // the next case starts with a valid bike and reports just its own fault.
        GameManager::reset();
        game.CurrentLevel = 1;
        // The JSON copy is deep, so putting it back at the end of the pass undoes changes nested
        // inside a level. Without it the faults would pile up from case to case.
        nlohmann::json saved = fields;
        c.change(*this);
        log.clear();
        start();
        frames(3);  // and the scene plays on
        EXPECT_TRUE(log.contains(c.line, c.level));
        // The sum of both levels has to be one, so a fault may neither set off follow-up messages
        // nor be reported again in the frames after the start.
        EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 1);
        EXPECT_TRUE(active("Canvas/HUD"));
        fields = saved;
    }
}

TEST_F(StartUpTest, ALevelWithoutObjectivesHasNoFinishPointNorInstruction) {
    fields["Levels"][0]["Objectives"] = nlohmann::json::array();
    // A stale count has to become 0 here; if it stayed at 3, the level would seem to have
    // objectives open.
    game.Objectives = 3;
    start();
    EXPECT_EQ(game.Objectives, 0);
    EXPECT_EQ(controller->FinishCount, 0);
    EXPECT_EQ(text("Canvas/InstructionBox/Instruction"), "old");
}

TEST_F(StartUpTest, AfterABikeIndexErrorNoBikeIsPlacedOrShown) {
    game.CurrentPlayer = 2;
    start();
    EXPECT_FALSE(active("Bike0"));
    EXPECT_FALSE(active("Bike1"));
    // The handles have to be empty and not point at some fallback bike, because the calls further
    // down depend on recognising that there is none.
    EXPECT_FALSE(controller->PlayerMain);
    EXPECT_FALSE(controller->player);
    frames(2);
    controller->StartBoost();  // no bike to boost: nothing happens
    controller->ResetCurrentPlayer();
    EXPECT_EQ(controller->BoostHealth, 0);
}

TEST_F(StartUpTest, SwitchPlayerShowsTheOtherBikeWithItsControls) {
    start();
    // The second argument decides whether the bike shown before is hidden: true swaps the bikes,
    // false further down leaves both visible.
    game.SwitchPlayer(1, true);  // through the game state, as the scenes reach it
    EXPECT_FALSE(active("Bike0"));
    EXPECT_TRUE(active("Bike1"));
    EXPECT_EQ(controller->currentPlayer, 1);
    EXPECT_EQ(controller->PlayerMain.get(), object("Bike1"));
    EXPECT_TRUE(active("Canvas/Controls1"));
    auto* group = object("Canvas/Controls0")->getComponent<eng::CanvasGroup>();
    EXPECT_EQ(group->alpha, 0);
    // The condition is false only when both flags are off, so controls that can't be seen can't
    // catch touches either.
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);

    controller->SwitchPlayer(0, false);  // the bike shown before stays
    EXPECT_TRUE(active("Bike0"));
    EXPECT_TRUE(active("Bike1"));
    EXPECT_EQ(controller->PlayerMain.get(), object("Bike0"));
}

TEST_F(StartUpTest, SwitchPlayerToABikeThatDoesNotExistChangesNothing) {
    start();
    // The values are one far past the end, the first index past the two bikes and one below zero.
    // The index has to be checked before anything is hidden, or Bike0 would vanish on a failed
    // switch.
    for (int index : {5, 2, -1}) {
        log.clear();
        controller->SwitchPlayer(index, true);
        EXPECT_TRUE(log.contains("Player at index-> " + std::to_string(index) + " does not exist !",
                                 LogLevel::Error));
        EXPECT_TRUE(active("Bike0"));
        EXPECT_FALSE(active("Bike1"));
        EXPECT_EQ(controller->currentPlayer, 0);
        EXPECT_EQ(controller->PlayerMain.get(), object("Bike0"));
    }
}

TEST_F(StartUpTest, ShowInstructionPastTheLastObjectiveOnlyWarns) {
    start();
    // The call moves to the next objective whether or not the current one was reached.
    controller->ShowInstruction();  // objective 2, ahead of its time
    EXPECT_EQ(controller->FinishCount, 2);
    EXPECT_EQ(text("Canvas/InstructionBox/Instruction"), "U");
    // The count stays at 2 instead of going to 3, so it still refers to an objective that exists;
    // the warning names the number that was asked for.
    controller->ShowInstruction();
    EXPECT_EQ(controller->FinishCount, 2);
    EXPECT_TRUE(
        log.contains("ShowInstruction: level 1 has no objective 3 to show", LogLevel::Warning));
}

// No fixture is needed, because the registry is filled without a scene. Operations are looked up
// by their text, so the spelling here has to match the registered one letter for letter.
TEST(GameControllerOperations, EveryButtonOperationIsRegisteredWithItsArgument) {
    using Kind = eng::OperationRegistry::ArgumentKind;
    struct Case {
        const char* name;
        Kind argument;
    };
    for (Case c : {Case{"PauseGame", Kind::None}, Case{"ResumeGame", Kind::None},
                   Case{"RetryLevel", Kind::None}, Case{"NextLevel", Kind::None},
                   Case{"MainMenu", Kind::None}, Case{"ResetCurrentPlayer", Kind::None},
                   Case{"StartingScene", Kind::None}, Case{"StartBoost", Kind::None},
                   Case{"StopBoost", Kind::None}, Case{"SetEvemt", Kind::String},
                   Case{"OnLevelCheck", Kind::Int}, Case{"SwitchPlayer", Kind::Int},
                   Case{"ShowInstruction", Kind::None}}) {
        const auto* entry = eng::OperationRegistry::find(typeid(KVX_GameController), c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->argument, c.argument) << c.name;
    }
    // This name has to stay unknown to the registry, so a scene's button can't be bound to it.
    EXPECT_EQ(eng::OperationRegistry::find(typeid(KVX_GameController), "LoadNext"), nullptr);
}

TEST_F(StartUpTest, ABoundSwitchPlayerShowsTheBikeAtTheIndex) {
    start();
    const auto* entry = eng::OperationRegistry::find(typeid(KVX_GameController), "SwitchPlayer");
    ASSERT_NE(entry, nullptr);
    // A bound operation carries just the index, with no word on the previous bike. Bike0 is hidden
    // afterwards, as in a direct call with true.
    entry->call(*controller, eng::OperationArgument(1));
    EXPECT_FALSE(active("Bike0"));
    EXPECT_TRUE(active("Bike1"));
    const auto* ignored = eng::OperationRegistry::find(typeid(KVX_GameController), "SetEvemt");
    ignored->call(*controller, eng::OperationArgument(std::string("anything")));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
