// Falls into the water: respawns at the checkpoint while the level has some left, then the loss
// with its splash, vibration and voice-over, and the failure panel that follows it.
#include "game/track/water_fail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/bike/bike_camera.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_manager.h"
#include "game/track/reset_manager.h"
#include "game/track/voice_over_controller.h"
#include "tests/game/gameplay/gameplay_scene_fixture.h"
#include "tests/support/ride_test.h"

namespace {

/// The test track with its lake replaced by the water prefab the levels place.
class WaterFailTest : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        GameManager::reset();
        eng::GameObject* lake = eng::GameObject::find("Water");
        // The old lake is renamed as well as switched off, so that looking up "Water" further down
        // cannot return it in place of the prefab's object.
        lake->setName("Lake");
        lake->setActive(false);
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), R"({"objects": [
          {"prefab": "prefabs/water.json", "position": [0, -6, 440]},
          {"name": "RespawnCounter", "components": [{"type": "Text", "text": ""}]}]})",
                                                 "water", error))
            << error;
        resets = eng::GameObject::find("GameManager")->getComponent<ResetManager>();
        resets->ResetText = eng::GameObject::find("RespawnCounter")->getComponent<eng::Text>();
        water = eng::GameObject::find("Water")->getComponent<WaterFail>();
        ASSERT_TRUE(water);
        run(2.1f);  // the bike has found its first checkpoint
        // The respawn point is set by hand to a known object, so atCheckpoint() can compare the
        // bike with it whatever the bike picked up while riding.
        checkpoint = eng::GameObject::find("CheckPoint1");
        bike->ResetPosition = checkpoint;
    }
    // A loss leaves the time scale at 0, so it is put back to 1 after each test.
    void TearDown() override { eng::Time::setTimeScale(1); }

    /// Drops the bike off the side of the street into the lake; the seconds until the water
    /// reacted (a respawn or the loss), or -1.
    float fall() {
        // The count is compared with its value before the drop, so this works with any number of
        // respawns left. With none left the count stays at 0, and the status ends the wait
        // instead.
        const int before = ResetManager::ResetInt;
        // place() also zeroes both velocities, so repeated falls start alike.
        place({600, 2, 440});
        return runUntil(4, [&] {
            return ResetManager::ResetInt != before || GameManager::Instance().GameStatus != "";
        });
    }
    // Only meaningful straight after fall(), which returns on the very frame the water reacted,
    // before the bike has had time to move off the checkpoint.
    bool atCheckpoint() {
        return (bikeTransform().position() - checkpoint->transform().position()).magnitude() <
               0.01f;
    }

    ResetManager* resets = nullptr;
    WaterFail* water = nullptr;
    eng::GameObject* checkpoint = nullptr;
};

TEST_F(WaterFailTest, ThreeFallsRespawnAtTheCheckpointAndTheFourthLosesTheLevel) {
    // A level starts with 3 respawns, so the first fall shows " 2". The leading space is part of
    // the text the counter displays.
    for (const char* left : {" 2", " 1", " 0"}) {
        SCOPED_TRACE(left);
        ASSERT_GT(fall(), 0);
        EXPECT_TRUE(atCheckpoint());
        EXPECT_EQ(resets->ResetText->text, left);
        EXPECT_EQ(GameManager::Instance().GameStatus, "");
        run(1);
    }
    // Both counters are running totals, so they are read just before the losing fall and must each
    // grow by exactly one.
    const int vibrations = eng::Device::vibrationCount();
    const int failVoiceOvers = VoiceOverController::instance->failCalls();
    ASSERT_GT(fall(), 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(atCheckpoint());
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(eng::Device::vibrationCount(), vibrations + 1);
    EXPECT_EQ(VoiceOverController::instance->failCalls(), failVoiceOvers + 1);
    eng::GameObject* splash = eng::GameObject::find("SplashEffect");
    ASSERT_TRUE(splash) << "the splash";
    // The bike enters the water near x = 600 while the water object's origin is at x = 0, so a
    // splash placed at that origin would fail this check by a wide margin.
    EXPECT_LT((splash->transform().position() - bikeTransform().position()).magnitude(), 8);
    auto* follow = eng::GameObject::find("Main Camera")->getComponent<BikeCamera>();
    EXPECT_FALSE(follow->enabled()) << "the camera stops following";
}

TEST_F(WaterFailTest, WhatEntersTheWaterDecidesWhatHappens) {
    struct Case {
        const char* name;
        std::string tag;
        int respawnsLeft;
        int respawnsAfter;
        bool lost;
    };
    for (const Case& c : {Case{"a bike with respawns left", "Player", 2, 1, false},
                          Case{"a bike with none left", "Player", 0, 0, true},
                          Case{"anything else", "Untagged", 2, 2, false}}) {
        SCOPED_TRACE(c.name);
        // The second case ends lost with time stopped. Without these two resets the third would
        // start with the status "Loose" and fail.
        GameManager::reset();
        eng::Time::setTimeScale(1);
        ResetManager::ResetInt = c.respawnsLeft;
        eng::GameObject& thing = eng::GameObject::create("Thing");
        thing.setTag(c.tag);
        eng::Collider& collider = thing.addComponent<eng::SphereCollider>();
        // The handler is called directly, so the outcome depends on the tag and the respawn count
        // alone, not on physics contacts.
        water->onTriggerEnter(collider);
        EXPECT_EQ(ResetManager::ResetInt, c.respawnsAfter);
        EXPECT_EQ(GameManager::Instance().GameStatus == "Loose", c.lost);
        EXPECT_EQ(water->tempObject.get() == &thing, c.tag == "Player");
        // The water must not carry this object into the next case, as it is about to be destroyed.
        water->tempObject = nullptr;
        eng::GameObject::destroy(&thing);
        run(0.5f);
    }
}

TEST_F(WaterFailTest, TheBikesBodyAndWheelsReachingTheWaterTogetherAreOneFall) {
    std::vector<eng::Collider*> colliders =
        bike->gameObject().getComponentsInChildren<eng::Collider>();
    // With fewer colliders than a body and two wheels, the test would not show several parts
    // arriving together.
    ASSERT_GE(colliders.size(), 3u);
    for (eng::Collider* collider : colliders)
        if (collider->gameObject().compareTag("Player")) water->onTriggerEnter(*collider);
    // No frame runs between the calls. One fall takes the count from 3 to 2, whereas three
    // contacts counted separately would take it to 0.
    EXPECT_EQ(ResetManager::ResetInt, 2);
}

TEST_F(WaterFailTest, WithoutASplashTheLossIsStillReported) {
    water->SplashPrefab = {};
    // With no respawn left, the first fall is already the loss.
    ResetManager::ResetInt = 0;
    ASSERT_GT(fall(), 0);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FALSE(eng::GameObject::find("SplashEffect"));
}

/// The gameplay scene with a lake and a respawn manager.
class WaterLossPanelTest : public GameplayScene {
  protected:
    void SetUp() override {
        objects.push_back({{"name", "GameManager"}, {"components", {{{"type", "ResetManager"}}}}});
        // RMObj names the object added just above by its scene path, which is how the water
        // reaches the ResetManager.
        objects.push_back({{"name", "Water"},
                           {"components",
                            {{{"type", "BoxCollider"}, {"isTrigger", true}},
                             {{"type", "WaterFail"}, {"RMObj", "/GameManager"}}}}});
        // This scene's falling object needs only the "Player" tag and a collider, since the fall
        // is a direct call to the trigger handler.
        objects.push_back(
            {{"name", "Diver"}, {"tag", "Player"}, {"components", {{{"type", "SphereCollider"}}}}});
    }
    void fallWithNoRespawnLeft() {
        ResetManager::ResetInt = 0;
        object("Water")->getComponent<WaterFail>()->onTriggerEnter(
            *object("Diver")->getComponent<eng::Collider>());
    }
};

TEST_F(WaterLossPanelTest, TheFailurePanelComesAlthoughTheWaterStoppedTimeAndRetryWorks) {
    start();
    fallWithNoRespawnLeft();
    ASSERT_EQ(game.GameStatus, "Loose");
    ASSERT_EQ(eng::Time::timeScale(), 0);
    // The two waits bracket the delay: no panel after 1.9 s, the panel by 2.1 s. With the time
    // scale at 0, a delay counted in scaled time would never run out.
    seconds(1.9f);
    EXPECT_FALSE(active("Canvas/LevelFailed"));
    seconds(0.2f);  // GameLooseDelay, in real time
    EXPECT_TRUE(active("Canvas/LevelFailed"));
    EXPECT_EQ(eng::Time::timeScale(), 0);

    controller->RetryLevel();
    // Time runs again as soon as RetryLevel() returns, while the status, the respawn count and the
    // panel are checked only after the reload.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    frames(1);  // the load happens at the end of the frame
    EXPECT_EQ(game.GameStatus, "");
    // The count was set to 0 for the loss, so 3 shows that a retry gives back the full number.
    EXPECT_EQ(ResetManager::ResetInt, 3);
    EXPECT_FALSE(active("Canvas/LevelFailed"));
}

}  // namespace
