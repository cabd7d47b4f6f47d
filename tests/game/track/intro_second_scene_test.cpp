/*
 * Plays intro A against the clock and checks its state just before and just after each change. A
 * platform carrying a display model comes down and leaves its carrier by 9.9 s, the real bike
 * replaces the model at about 10 s, and control passes to the player at about 14.5 s. The other
 * tests shorten this with a skip or take a display model away, and both must still reach the
 * hand-over.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/track/second_scene.h"
#include "game/track/start_position_controller.h"
#include "tests/game/track/intro_scene_fixture.h"

namespace {

class SecondSceneTest : public IntroScene {
  protected:
    bool kinematic() { return object("Player")->getComponent<eng::Rigidbody>()->isKinematic(); }
    /// Opens intro A and notes its objects while the platform still rides its carrier.
    void beginIntro() {
        begin(Intro::A);
        // Looked up right after the start because the platform later loses its parent; from then
        // on this path no longer leads to it or to its children.
        platform = object(kPlatform);
        startPosition = object(kPlatform + "/StartPosition");
        // Scene fields use a leading slash and object() is called without one, hence the
        // substr(1).
        for (int bike : {0, 1}) models[bike] = object(displayModelPath(bike).substr(1));
    }
    static std::string displayModelPath(int bike) {
        return "/" + kPlatform + "/ShowBike" + std::to_string(bike);
    }
    inline static const std::string kPlatform = "IntroA/Carrier/StartPlatform";
    eng::GameObject* platform = nullptr;
    eng::GameObject* startPosition = nullptr;
    eng::GameObject* models[2] = {};
};

TEST_F(SecondSceneTest, ShowsTheDisplayModelThenHandsTheRealBikeOverAtItsStartPosition) {
    // Choosing bike 1 means that an intro showing the first model regardless would fail the checks
    // below.
    game.CurrentPlayer = 1;
    beginIntro();
    ASSERT_TRUE(active("IntroA"));
    EXPECT_TRUE(controller->TimerPaused);
    EXPECT_TRUE(active("Player"));
    EXPECT_GT(platform->transform().position().y, SecondScene::kPlatformHeight);

    seconds(0.2f);
    EXPECT_FALSE(active("Player"));
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_FALSE(active("Skip"));

    seconds(3);  // 3.2
    EXPECT_TRUE(active("Skip"));
    EXPECT_NE(platform->transform().parent(), nullptr);

    seconds(6.7f);  // 9.9
    EXPECT_EQ(platform->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(platform->transform().position().y, SecondScene::kPlatformHeight);
    EXPECT_FALSE(active("Player"));

    seconds(0.2f);  // 10.1
    EXPECT_TRUE(active("Player"));
    EXPECT_FALSE(models[1]->activeSelf());
    // Being kinematic keeps forces from moving the bike off its start position; it is released by
    // 10.6 s.
    EXPECT_TRUE(kinematic());
    // The start position sits on the platform and came down with it.
    const eng::Vector3 start = startPosition->transform().position();
    EXPECT_FLOAT_EQ(start.y, SecondScene::kPlatformHeight + 2.5f);
    EXPECT_NEAR((object("Player")->transform().position() - start).magnitude(), 0, 1e-3f);
    EXPECT_FALSE(active("IntroA/StartCamera"));
    EXPECT_TRUE(active("PlayCam"));
    EXPECT_TRUE(active("Count"));
    EXPECT_FALSE(active("Skip"));
    EXPECT_FALSE(handedOver());
    EXPECT_TRUE(controller->TimerPaused);

    seconds(0.5f);  // 10.6
    EXPECT_FALSE(kinematic());

    seconds(3.7f);  // 14.3
    EXPECT_FALSE(handedOver());
    seconds(0.3f);  // 14.6
    EXPECT_TRUE(handedOver());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(SecondSceneTest, ASkipRunsTheRestFasterAndEndsAtNormalSpeed) {
    beginIntro();
    fineSeconds(3.1f);
    ASSERT_TRUE(active("Skip"));
    // The shared skip button calls the only skip operation of the scene.
    object("IntroB")->getComponent<StartPositionController>()->Skip();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 7);
    EXPECT_FALSE(active("Skip"));

    // 6.9 s at seven times speed take just under 1 s of real time, so 1.1 s reaches the camera
    // switch, where the speed returns to 1.
    fineSeconds(1.1f);  // 6.9 s of the intro at seven times speed
    EXPECT_TRUE(active("PlayCam"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(handedOver());

    fineSeconds(4.6f);  // real 8.8 s, well before 14.5
    EXPECT_TRUE(handedOver());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(SecondSceneTest, ABikeWithoutDisplayModelIsReportedAndTheIntroStillHandsOver) {
    // Leaves a list of one entry, so index 1 has no model. The change must come before
    // beginIntro(), which loads the scene from this data.
    sceneObject("IntroA")["components"][0]["tempPlayer"] = {displayModelPath(0)};
    game.CurrentPlayer = 1;
    beginIntro();
    seconds(14.6f);
    EXPECT_TRUE(
        log.contains("SecondScene: assign a display model for bike 1 in tempPlayer in "
                     "the inspector !",
                     eng::LogLevel::Error));
    EXPECT_TRUE(active("Player"));
    EXPECT_TRUE(handedOver());
}

}  // namespace
