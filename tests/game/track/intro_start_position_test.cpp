/*
 * Checks the timeline of intro B: the bike rides a platform that slides down to its home, the
 * camera switches at about 10.6 s and the player gets control at about 15.1 s. The second test
 * skips ahead and confirms that the faster time ends at the camera switch, not at the hand-over.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "game/track/start_position_controller.h"
#include "game/track/track_movement.h"
#include "tests/game/track/intro_scene_fixture.h"

namespace {

class StartPositionTest : public IntroScene {
  protected:
    eng::GameObject* platform() { return object("IntroB/StartPlatform"); }
};

TEST_F(StartPositionTest, PutsTheBikeOnTheSlidingPlatformThenHandsOver) {
    begin(Intro::B);
    ASSERT_TRUE(active("IntroB"));
    EXPECT_TRUE(controller->TimerPaused);
    // TrackMovement keeps the home position in temptransform while the platform itself starts 40
    // above it.
    const float home = platform()->getComponent<TrackMovement>()->temptransform.y;
    EXPECT_FLOAT_EQ(platform()->transform().localPosition().y, home + 40);

    seconds(0.2f);
    EXPECT_FALSE(active("PlayCam"));
    EXPECT_TRUE(platform()->getComponent<TrackMovement>()->MoveNow);
    EXPECT_NEAR(object("Player")->transform().position().x, platform()->transform().position().x,
                1e-3f);
    EXPECT_LT(platform()->transform().localPosition().y, home + 40);

    seconds(3);  // 3.2
    EXPECT_TRUE(active("Skip"));
    seconds(7.3f);  // 10.5
    EXPECT_TRUE(active("IntroB/StartCamera"));
    EXPECT_FALSE(active("PlayCam"));
    // Each step covers only a share of the remaining gap, so the platform closes in on its home
    // and is compared with a tolerance.
    EXPECT_NEAR(platform()->transform().localPosition().y, home, 0.1f);

    seconds(0.2f);  // 10.7
    EXPECT_FALSE(active("IntroB/StartCamera"));
    EXPECT_TRUE(active("PlayCam"));
    EXPECT_TRUE(active("Count"));
    EXPECT_FALSE(active("Skip"));

    seconds(4.3f);  // 15.0
    EXPECT_FALSE(handedOver());
    seconds(0.2f);  // 15.2
    EXPECT_TRUE(handedOver());
}

TEST_F(StartPositionTest, ASkipAtThreePointOneRunsAtSevenTimesSpeedUntilTheCameraSwitch) {
    begin(Intro::B);
    fineSeconds(3.15f);  // the skip button is up from 3.1
    ASSERT_TRUE(active("Skip"));
    object("IntroB")->getComponent<StartPositionController>()->Skip();
    EXPECT_FALSE(active("Skip"));

    // 3.15 s plus 3.5 s puts the intro at about 6.65 s, still short of the camera switch, so the
    // speed must still be 7.
    fineSeconds(0.5f);  // 3.5 s of the intro in half a second
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 7);
    EXPECT_FALSE(active("PlayCam"));

    fineSeconds(0.65f);  // 7.7 s of the intro after the skip: past the camera switch
    EXPECT_TRUE(active("PlayCam"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);

    // From the switch to the hand-over about 4.5 s remain at normal speed, which 4.6 s just
    // covers.
    fineSeconds(4.6f);  // real 8.9 s, well before 15.1
    EXPECT_TRUE(handedOver());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
