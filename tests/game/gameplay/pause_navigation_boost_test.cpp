// The gameplay controller's buttons (pause, resume, retry, next level, menu, reset), the start
// sequence and the boost reserve.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/preferences.h"
#include "engine/render/blur_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"
#include "game/track/voice_over_controller.h"
#include "gameplay_scene_fixture.h"

namespace {

using eng::LogLevel;

// Calls the button handlers directly and watches their effects on the time scale, the recorded ad
// calls, the log and the active scene.
class ButtonsTest : public GameplayScene {
  protected:
    std::string sceneName() { return eng::SceneManager::activeScene().name(); }
};

TEST_F(ButtonsTest, PauseStopsTimeAndSoundAndResumeLetsThemGoOnAfterAnInterstitial) {
    start();
    frames(1);
    controller->PauseGame();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(eng::AudioSystem::current().paused());
    // Frames go on running during the pause, but the timer has to stay at 19; a countdown on
    // unscaled time would be near 16 by now.
    seconds(3);
    EXPECT_EQ(text("Canvas/Timer"), "00:19");  // the countdown runs on scaled time

    // Cleared so that the comparison below sees only the calls made by the next action.
    ads->calls.clear();
    controller->ResumeGame();
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::AudioSystem::current().paused());
}

TEST_F(ButtonsTest, NextLevelRaisesTheLevelAndLoadsTheNextSceneThreeSecondsLater) {
    levelsUpTo(6);
    game.CurrentLevel = 4;
    start();
    ads->calls.clear();
    eng::Time::setTimeScale(0);  // as after a loss
    controller->NextLevel();
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(game.CurrentLevel, 5);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(VoiceOverController::instance->nextLevelCalls(), 1);
    // The logged number is 4, the level being left, although CurrentLevel already stands at 5.
    EXPECT_TRUE(log.contains("gameplay_to_next_level=====gameplay_to_next_level======4"));
    // The two steps enclose the three-second delay: nothing has loaded after 2.9375 s, and 0.0625
    // s later the scene has changed. Both numbers are exact in binary, so they add up to 3 without
    // rounding.
    seconds(2.9375f);
    EXPECT_EQ(sceneName(), "GamePlay");
    seconds(0.0625f);
    EXPECT_EQ(sceneName(), "LevelSelection");  // NextScene
}

TEST_F(ButtonsTest, NextLevelOnTheLastPlayableLevelOnlyShowsTheInterstitial) {
    levelsUpTo(6);
    // Six is both the current level and the last one available, so there is nothing to raise,
    // announce or log.
    game.CurrentLevel = 6;
    start();
    ads->calls.clear();
    controller->NextLevel();
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(game.CurrentLevel, 6);
    EXPECT_EQ(VoiceOverController::instance->nextLevelCalls(), 0);
    EXPECT_FALSE(log.contains("gameplay_to_next_level"));
    // Longer than the three-second delay of a real level change, so a load scheduled by mistake
    // would have shown by now.
    seconds(4);
    EXPECT_EQ(sceneName(), "GamePlay");
}

TEST_F(ButtonsTest, RetryAfterALossSetsTimeGoingAndLoadsTheSameSceneAgain) {
    start();
    game.GameLoose(0);
    seconds(2);
    // Asserted so that the retry has a stopped clock to set going; otherwise the check of the time
    // scale below would prove nothing.
    ASSERT_EQ(eng::Time::timeScale(), 0);
    // Kept for its address alone: the reload replaces the controller, so this pointer must not be
    // followed after the next frame.
    KVX_GameController* before = controller;
    ads->calls.clear();
    controller->RetryLevel();
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_TRUE(log.contains("gameplay_to_replay_level=====gameplay_to_replay_level======1"));
    frames(1);  // the load happens at the end of the frame
    ASSERT_TRUE(KVX_GameController::instance);
    EXPECT_NE(KVX_GameController::instance.get(), before);
    EXPECT_EQ(eng::SceneManager::activeScene().buildIndex(), 4);
    // The outcome of the lost run must not carry over into the reloaded scene.
    EXPECT_EQ(game.GameStatus, "");
}

TEST_F(ButtonsTest, MainMenuSetsTimeGoingAndLoadsThePreviousScene) {
    start();
    eng::Time::setTimeScale(0);
    ads->calls.clear();
    controller->MainMenu();
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_TRUE(log.contains("gameplay_to_main_menu=====gameplay_to_main_menu======1"));
    frames(1);
    EXPECT_EQ(sceneName(), "MainMenu");
    // The static instance has to be empty once the gameplay scene is gone, not left pointing at
    // its former controller.
    EXPECT_FALSE(KVX_GameController::instance);
}

TEST_F(ButtonsTest, ResetCurrentPlayerAsksTheKitToResetTheChosenBike) {
    start();
    std::vector<std::string> reset;
    // Stands in for the vehicle kit and notes which object it was asked to reset. It captures the
    // local list by reference, so it may run only while this test body does.
    controller->resetVehicle = [&](eng::GameObject& vehicle) { reset.push_back(vehicle.name()); };
    // Bike 1 is now the one being ridden, yet the reset below still has to name Bike0.
    controller->SwitchPlayer(1, true);  // the chosen bike stays the one of the start
    controller->ResetCurrentPlayer();
    EXPECT_EQ(reset, std::vector<std::string>{"Bike0"});
}

TEST_F(ButtonsTest, WithoutTheVehicleKitAResetIsOnlyLogged) {
    start();
    // With no resetVehicle callback installed, the call falls back to a log line that names the
    // chosen bike.
    controller->ResetCurrentPlayer();
    EXPECT_TRUE(log.contains("ResetCurrentPlayer: no vehicle reset kit on \"Bike0\""));
}

TEST_F(ButtonsTest, TheStartSequencesTakeTurnsFromOneGameplaySceneToTheNext) {
    struct Case {
        std::optional<int> stored;
        bool first;
        int after;
    };
    // The stored number picks the sequence and then goes up by one: 4 shows Start2 and becomes 5,
    // 5 shows Start1 and becomes 6. The case without a stored value comes first, because the later
    // passes leave the key written.
    for (Case c : {Case{std::nullopt, false, 1}, Case{4, false, 5}, Case{5, true, 6}}) {
        if (c.stored) eng::Preferences::setInt(PrefKeys::StartSequence, *c.stored);
        start();
        EXPECT_FALSE(active("Start1") || active("Start2"));  // chosen on the first frame
        frames(1);
        EXPECT_TRUE(controller->SceneLoad);
        EXPECT_EQ(active("Start1"), c.first);
        EXPECT_EQ(active("Start2"), !c.first);
        EXPECT_EQ(eng::Preferences::getInt(PrefKeys::StartSequence), c.after);
        frames(3);  // once per scene
        EXPECT_EQ(eng::Preferences::getInt(PrefKeys::StartSequence), c.after);
    }
}

TEST_F(ButtonsTest, TheStartSequencesAlternateAcrossARetry) {
    // The first scene finds 4, shows Start2 and stores 5; the scene loaded by the retry finds 5,
    // shows Start1 and stores 6.
    eng::Preferences::setInt(PrefKeys::StartSequence, 4);
    start();
    frames(1);
    EXPECT_TRUE(active("Start2"));
    controller->RetryLevel();
    // Two frames are needed: the load happens at the end of the first, and the new scene picks its
    // sequence in the second.
    frames(2);
    EXPECT_TRUE(active("Start1"));
    EXPECT_FALSE(active("Start2"));
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::StartSequence), 6);
}

// The reserve moves by a fixed step each frame, up by about 0.001 and down by about 0.003 during a
// boost, so these tests count frames instead of seconds.
class BoostTest : public GameplayScene {
  protected:
    // Looked up on every call, so the helper stays right when a test opens the scene more than
    // once.
    eng::Button& button() { return *object("Canvas/Boost")->getComponent<eng::Button>(); }
    float fill() { return object("Canvas/BoostFill")->getComponent<eng::Image>()->fillAmount; }
    bool blur() { return object("MainCamera")->getComponent<eng::BlurEffect>()->enabled(); }
    /// Starts the scene and refills the reserve.
    void startFull() {
        start();
        frames(1001);
    }
};

TEST_F(BoostTest, TheReserveFillsInNineHundredEightyOneFramesAndStopsAtOne) {
    start();
    // After 980 frames the reserve is at about 0.98 and the button is still locked; one more step
    // takes it over that limit.
    frames(980);
    EXPECT_FALSE(button().interactable);
    frames(1);
    EXPECT_TRUE(button().interactable);
    EXPECT_GT(controller->BoostHealth, 0.98f);
    // This makes 1000 frames, which come to just under 1 in float arithmetic, so it takes one more
    // to reach it.
    frames(19);
    EXPECT_LT(controller->BoostHealth, 1);
    frames(1);  // 1001 frames
    const float full = controller->BoostHealth;
    EXPECT_GE(full, 1);
    // Filling stops only once 1 has been reached, so the reserve may overshoot by at most one step
    // of 0.001.
    EXPECT_LE(full, 1.001f);
    frames(10);
    EXPECT_EQ(controller->BoostHealth, full);
    EXPECT_EQ(fill(), full);
}

TEST_F(BoostTest, ABoostFromAFullReserveLastsThreeHundredThirtyOneFrames) {
    startFull();
    // Switched off by hand first, so that finding the blur on afterwards can only be the work of
    // StartBoost.
    object("MainCamera")->getComponent<eng::BlurEffect>()->setEnabled(false);
    controller->StartBoost();
    EXPECT_TRUE(bike(0).isboost);
    EXPECT_TRUE(blur());
    EXPECT_TRUE(active("Flame1"));
    EXPECT_TRUE(active("Flame2"));
    EXPECT_TRUE(button().interactable);

    // A full reserve of about 1.001 less 330 * 0.003 leaves about 0.011, still above the limit of
    // 0.01; frame 331 takes it to about 0.008.
    frames(330);
    EXPECT_GT(controller->BoostHealth, 0.01f);
    frames(1);
    EXPECT_LE(controller->BoostHealth, 0.01f);
    EXPECT_NEAR(controller->BoostHealth, 0.008f, 0.001f);
    // The frame that takes the reserve below the limit leaves the boost on; the limit takes effect
    // one frame later.
    EXPECT_TRUE(bike(0).isboost);
    frames(1);  // the empty reserve ends the boost
    EXPECT_FALSE(bike(0).isboost);
    EXPECT_FALSE(blur());
    EXPECT_FALSE(active("Flame1"));
    EXPECT_FALSE(active("Flame2"));
    EXPECT_FALSE(button().interactable);
    EXPECT_EQ(fill(), controller->BoostHealth);
}

TEST_F(BoostTest, ABoostNeedsASpeedBelowSixtyFiveTheBikesLeaveAndAUsableButton) {
    struct Case {
        const char* what;
        float speed;
        bool bikeForbids;
        bool boosts;
    };
    // The speed limit is exclusive: 64.9 boosts and 65 does not. The last case is slow enough at
    // 10, so only the bike's StopBoost flag can prevent the boost.
    for (Case c :
         {Case{"at 65", 65, false, false}, Case{"at 64.9", 64.9f, false, true},
          Case{"at 80", 80, false, false}, Case{"forbidden by the bike", 10, true, false}}) {
        SCOPED_TRACE(c.what);
        // Each case opens the scene anew, so a boost from the case before cannot affect the next
        // one.
        startFull();
        bike(0).speed = c.speed;
        bike(0).StopBoost = c.bikeForbids;
        controller->StartBoost();
        EXPECT_EQ(bike(0).isboost, c.boosts);
        EXPECT_EQ(active("Flame1"), c.boosts);
    }
}

TEST_F(BoostTest, RightAfterTheStartTheButtonIsNotYetUsable) {
    start();
    frames(1);
    // One frame has put only about 0.001 into the reserve, far below the 0.98 that unlocks the
    // button.
    controller->StartBoost();
    EXPECT_FALSE(bike(0).isboost);
}

TEST_F(BoostTest, TheCamerasBlurIsOffFromTheFirstFrameUntilABoost) {
    start();  // the scene file leaves the blur on: it has no way to switch a component off
    ASSERT_TRUE(blur());
    frames(1);
    EXPECT_FALSE(blur());
    EXPECT_FALSE(active("Flame1"));
    EXPECT_TRUE(active("Flame3"));  // only the first two are the flames
}

TEST_F(BoostTest, AButtonUsableFromTheStartBoostsUntilTheNextFrameFindsTheReserveEmpty) {
    // Changes the scene description before start() opens it. The index depends on the order of the
    // components in the scene: entry 1 has to stay the one that carries interactable.
    sceneObject("Canvas/Boost")["components"][1]["interactable"] = true;
    start();
    ASSERT_TRUE(button().interactable);
    // StartBoost goes by the button and not by the reserve, so it succeeds here although nothing
    // has been filled yet.
    controller->StartBoost();
    EXPECT_TRUE(bike(0).isboost);
    frames(1);
    EXPECT_FALSE(bike(0).isboost);
    EXPECT_FALSE(button().interactable);
}

TEST_F(BoostTest, TheReserveKeepsCountingWhileThePlayerPauses) {
    start();
    frames(10);
    controller->PauseGame();
    const float before = controller->BoostHealth;
    frames(100);
    // 100 frames at 0.001 give 0.1 even though the time scale is 0.
    EXPECT_NEAR(controller->BoostHealth - before, 0.1f, 1e-4);

    controller->ResumeGame();
    // With the 110 frames before, this makes 1110, more than the 1001 needed for a full reserve.
    frames(1000);
    controller->StartBoost();
    controller->PauseGame();
    const float full = controller->BoostHealth;
    frames(100);
    // During the boost the same 100 frames take away three times as much, 100 * 0.003 = 0.3.
    EXPECT_NEAR(full - controller->BoostHealth, 0.3f, 1e-4);
}

TEST_F(BoostTest, ABoostAndTheReserveFollowTheBikeRiddenNow) {
    startFull();
    controller->SwitchPlayer(1, true);
    // Below the limit of 65, so the speed does not stand in the way of the boost.
    bike(1).speed = 20;
    controller->StartBoost();
    EXPECT_TRUE(bike(1).isboost);
    EXPECT_FALSE(bike(0).isboost);
    controller->StopBoost();
    EXPECT_FALSE(bike(1).isboost);
    // No frame runs after StopBoost, so it is the call itself that locks the button.
    EXPECT_FALSE(button().interactable);
}

}  // namespace
