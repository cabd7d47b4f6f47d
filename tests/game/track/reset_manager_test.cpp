// The respawn manager on the test track: the level's respawn budget and counter, respawns at
// the checkpoint, the checkpoint label, the revive buttons and the upright-reset poll.
#include "game/track/reset_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/kits/tween_animation.h"
#include "engine/platform/device.h"
#include "engine/ui/text.h"
#include "game/state/game_manager.h"
#include "game/track/voice_over_controller.h"
#include "game/track/water_fail.h"
#include "tests/support/ride_test.h"

namespace {

// BlackScreen starts inactive so that the first test can see a manager switch it on. The tests use
// a find by name to ask whether an object is showing.
constexpr char kPieces[] = R"({"objects": [
  {"name": "RespawnCounter", "components": [{"type": "Text", "text": ""}]},
  {"name": "RevivePanel"},
  {"name": "BlackScreen", "active": false}
]})";

class ResetManagerTest : public RideTest {
  protected:
    // The track from the base class comes first, because the pieces are added to its scene and the
    // manager, water and checkpoint are then looked up there by name.
    void SetUp() override {
        RideTest::SetUp();
        GameManager::reset();
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), kPieces, "pieces", error))
            << error;
        resets = eng::GameObject::find("GameManager")->getComponent<ResetManager>();
        resets->ResetText = eng::GameObject::find("RespawnCounter")->getComponent<eng::Text>();
        resets->RevivePanel = eng::GameObject::find("RevivePanel");
        water = &eng::GameObject::find("Water")->addComponent<WaterFail>();
        water->RMObj = resets;
        checkpoint = eng::GameObject::find("CheckPoint1");
        // This 0.1 s belongs to the manager's running time, so the poll test below counts from 0.1
        // s and not from zero.
        run(0.1f);
        bike->ResetPosition = checkpoint;
    }
    // The time scale is shared by the whole process, and several tests leave it changed or rely on
    // the manager to restore it, so it is put back for the next test.
    void TearDown() override { eng::Time::setTimeScale(1); }

    std::string counter() { return resets->ResetText->text; }
    // Within one centimetre counts as there, which allows for rounding in the position.
    bool atCheckpoint() {
        return (bikeTransform().position() - checkpoint->transform().position()).magnitude() <
               0.01f;
    }

    ResetManager* resets = nullptr;
    WaterFail* water = nullptr;
    eng::GameObject* checkpoint = nullptr;
};

TEST_F(ResetManagerTest, ANewManagerRestoresThreeRespawnsShowsTheBlackScreenAndFindsThePlayer) {
    // ResetInt is static and outlives any one manager. Emptying it first makes the 3 below the new
    // manager's doing.
    ResetManager::ResetInt = 0;
    std::string error;
    ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), R"({"objects": [
      {"name": "SecondManager", "components": [{"type": "ResetManager",
        "BlackScreen": "/BlackScreen", "ResetText": "/RespawnCounter"}]}]})",
                                             "manager", error))
        << error;
    auto* second = eng::GameObject::find("SecondManager")->getComponent<ResetManager>();
    EXPECT_EQ(ResetManager::ResetInt, 3);
    EXPECT_TRUE(eng::GameObject::find("BlackScreen"));
    EXPECT_EQ(counter(), " 3");
    // The scene text above gives the second manager no Player, so it must have found the bike
    // itself.
    EXPECT_EQ(second->Player.get(), eng::GameObject::find("Player"));
}

TEST_F(ResetManagerTest, ARespawnPutsTheBikeAtItsCheckpointHeldStillForFourTenthsOfASecond) {
    const int voiceOvers = VoiceOverController::instance->respawnCalls();
    resets->ResetFunction();
    EXPECT_TRUE(atCheckpoint());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(ResetManager::ResetInt, 2);
    EXPECT_EQ(counter(), " 2");
    EXPECT_EQ(VoiceOverController::instance->respawnCalls(), voiceOvers + 1);
    // Still inside the hold of 0.4 s. The next run ends at 0.45 s, just past it, so the two checks
    // bracket the release.
    run(0.35f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(atCheckpoint());
    run(0.1f);
    EXPECT_FALSE(body->isKinematic());
    run(0.3f);
    EXPECT_LT(bikeTransform().position().y, checkpoint->transform().position().y - 0.1f)
        << "falls under physics again";
}

TEST_F(ResetManagerTest, ARespawnAlwaysLeavesTimeGoingAndCountsDownToZeroOnly) {
    // The budget and time scale before the respawn, then the counter text and whether the bike has
    // moved afterwards.
    struct Case {
        float timeScale;
        int respawnsLeft;
        const char* counterAfter;
        bool moved;
    };
    // The last case is the refusal: with 0 left the counter stays at 0 and the bike stays where it
    // was, yet a stopped clock is still set going again.
    for (const Case& c : {Case{0, 3, " 2", true}, Case{0.5f, 1, " 0", true}, Case{2, 1, " 0", true},
                          Case{0, 0, " 0", false}}) {
        SCOPED_TRACE(c.timeScale);
        // Starting away from the checkpoint means that being there afterwards can only come from
        // the respawn.
        place({30, 2.8f, 0});
        ResetManager::ResetInt = c.respawnsLeft;
        eng::Time::setTimeScale(c.timeScale);
        resets->ResetFunction();
        EXPECT_EQ(eng::Time::timeScale(), 1);
        EXPECT_EQ(counter(), c.counterAfter);
        EXPECT_EQ(atCheckpoint(), c.moved);
        // Outlasts the 0.4 s hold, so the next case does not start with a bike that is still held.
        run(0.5f);
    }
}

TEST_F(ResetManagerTest, ABikeFoundLateOrWithoutACheckpointStillRespawns) {
    struct Case {
        const char* name;
        bool forgetPlayer;
        bool forgetCheckpoint;
        const char* respawnPoint;
    };
    for (const Case& c :
         {Case{"a bike switched on after the manager woke", true, false, "CheckPoint1"},
          Case{"before the first checkpoint", false, true, "FirstPosition"}}) {
        SCOPED_TRACE(c.name);
        place({30, 2.8f, 0});
        bike->ResetPosition = checkpoint;
        // Forces the manager to look the bike up again during the respawn, as the reference it
        // found earlier is gone.
        if (c.forgetPlayer) resets->Player = nullptr;
        // Without a checkpoint of its own the bike must fall back to the level's FirstPosition
        // object.
        if (c.forgetCheckpoint) bike->ResetPosition = nullptr;
        resets->ResetFunction();
        const eng::Vector3 at = eng::GameObject::find(c.respawnPoint)->transform().position();
        EXPECT_LT((bikeTransform().position() - at).magnitude(), 0.01f);
        run(0.5f);
    }
}

TEST_F(ResetManagerTest, YesOnTheRevivePanelRespawnsExactlyOnceWhenNoRespawnIsLeft) {
    // With 0 left a plain ResetFunction leaves the bike where it is, so the move below shows that
    // Yes grants a respawn of its own. The count ends at 0 again, neither 1 nor below zero.
    ResetManager::ResetInt = 0;
    eng::Time::setTimeScale(0);
    resets->OnYesClick();
    EXPECT_TRUE(atCheckpoint());
    EXPECT_EQ(ResetManager::ResetInt, 0);
    EXPECT_EQ(counter(), " 0");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::GameObject::find("RevivePanel"));
    EXPECT_EQ(GameManager::Instance().GameStatus, "");
}

TEST_F(ResetManagerTest, NoOnTheRevivePanelClosesItAndLosesTheLevelInTheWater) {
    ResetManager::ResetInt = 0;
    // The device keeps a running count, so the test compares with a reading taken before the
    // click.
    const int vibrations = eng::Device::vibrationCount();
    resets->OnNoClick();
    EXPECT_FALSE(eng::GameObject::find("RevivePanel"));
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(eng::Device::vibrationCount(), vibrations + 1);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(atCheckpoint());
}

TEST_F(ResetManagerTest, TheCheckpointLabelPlaysItsTweenAndGoesOneAndAHalfSecondsAfterTheFirst) {
    eng::GameObject* label = resets->CheckPointText.get();
    ASSERT_TRUE(label);
    auto& tween = label->addComponent<eng::TweenAnimation>();
    tween.property = eng::TweenProperty::LocalScale;
    tween.from = {0.5f, 0.5f, 0.5f};
    tween.to = {1, 1, 1};
    // The tween neither plays when enabled nor starts enabled, and the label is off. Whatever is
    // on and playing after the call was therefore started by ShowCheckPointText.
    tween.playOnEnable = false;
    tween.setEnabled(false);
    label->setActive(false);

    resets->ShowCheckPointText();
    EXPECT_TRUE(label->activeSelf());
    EXPECT_TRUE(tween.enabled());
    EXPECT_TRUE(tween.isPlaying());
    run(1);
    resets->ShowCheckPointText();  // a second checkpoint 1 s later
    // This ends 1.6 s after the first call but only 0.6 s after the second. The label being gone
    // shows that the second call did not extend the first one's 1.5 s.
    run(0.6f);
    EXPECT_FALSE(label->activeSelf()) << "gone 1.5 s after the first checkpoint";
    EXPECT_FALSE(tween.enabled());
    EXPECT_EQ(resets->checkPointsShown(), 2);
}

TEST_F(ResetManagerTest, ThePollStandsATippedBikeUpAfterOneSecondAndEveryThreeSecondsAfter) {
    bike->activeControl = false;  // only the poll resets
    auto tipOver = [&] {
        place({0, 0.5f, 5}, {0, 30, 180});  // on its back
        bike->resetTime = 2.5f;             // tipped over long enough: the next call resets
    };
    // The roll alone decides: tipOver sets it to 180 degrees, and the heading of 30 degrees plays
    // no part.
    auto upright = [&] { return std::fabs(roll()) < 30; };
    tipOver();
    run(0.8f);  // 0.9 s since the track was loaded
    EXPECT_FALSE(upright());
    // The window runs from 0.9 s to 1.2 s, around the call at 1 s.
    EXPECT_GT(runUntil(0.3f, upright), 0) << "the first call, 1 s after the manager woke";
    run(0.5f);
    // Tipped over between two calls, the bike has to lie there until the poll comes round again, 3
    // s after its first call.
    tipOver();
    run(2.2f);  // 3.8 s
    EXPECT_FALSE(upright());
    EXPECT_GT(runUntil(0.4f, upright), 0) << "the second call, at 4 s";
}

}  // namespace
