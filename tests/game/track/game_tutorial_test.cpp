/*
 * Follows the tutorial from the level intro that starts it through its numbered steps. Opening a
 * step slows time and shows a panel; OkInstructions closes it and restores normal speed, while
 * NextInstruction moves GameTutorial::count on and opens the following step. The first two tests
 * ride the whole intro to check the stored ShowTutorial preference; the others activate the
 * tutorial directly and call its methods in the order a ride would.
 */
#include "game/track/game_tutorial.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "tests/game/track/intro_scene_fixture.h"

namespace {

class GameTutorialTest : public IntroScene {
  protected:
    GameTutorial& tutorial() { return *object("Tutorial")->getComponent<GameTutorial>(); }
    bool imageShown() { return object("Tutorial")->getComponent<eng::Image>()->enabled(); }
    // A step counts as open only when the object, its panel group, its image and the slow time
    // scale all agree, so a half-closed step fails.
    bool open() {
        return active("Tutorial") && active("Tutorial/Panels") && imageShown() &&
               eng::Time::timeScale() == GameTutorial::kSlowMotion;
    }
    /// Starts the tutorial as the level-1 intro does, without waiting for the intro.
    void openFirstStep() {
        // The fixture hands the tutorial objects to intro B only, so with intro A the activation
        // below is what opens the tutorial.
        begin(Intro::A);
        object("Tutorial")->setActive(true);
    }
    eng::Vector3 arrowAt() { return object("Tutorial/Arrow")->transform().localPosition(); }
};

TEST_F(GameTutorialTest, TheLevelOneIntroStartsItOncePerInstallation) {
    struct Case {
        int level;
        int shownBefore;  // "ShowTutorial" before the ride; -1: never written
        bool starts;
        int shownAfter;
    } cases[] = {
        {1, -1, true, 1}, {1, 0, true, 1}, {1, 1, false, 1}, {2, -1, false, -1}, {2, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", ShowTutorial " +
                     std::to_string(c.shownBefore));
        // Preferences outlast a row, so the key is removed first; otherwise a row with -1 would
        // still see the value left by the row before.
        eng::Preferences::deleteKey(PrefKeys::ShowTutorial);
        if (c.shownBefore >= 0) eng::Preferences::setInt(PrefKeys::ShowTutorial, c.shownBefore);
        game.CurrentLevel = c.level;
        // handedOver() wants exactly one level announcement, and the narrator lives through all
        // rows, so its count has to restart with each.
        narrator.levelStarts = 0;
        begin(Intro::B);
        seconds(16);
        EXPECT_FALSE(active("Tutorial"));
        EXPECT_FALSE(active("TutorialCubes"));
        seconds(0.2f);  // 16.2: a second after the hand-over
        EXPECT_TRUE(handedOver());
        EXPECT_EQ(open(), c.starts);
        EXPECT_EQ(active("TutorialCubes"), c.starts);
        // The default of -1 tells a key that was never written from a stored 0, which the two
        // level 2 rows depend on.
        EXPECT_EQ(eng::Preferences::getInt(PrefKeys::ShowTutorial, -1), c.shownAfter);
    }
}

TEST_F(GameTutorialTest, ASecondRideWithTheSameDataShowsNoTutorial) {
    begin(Intro::B);
    seconds(16.2f);
    ASSERT_TRUE(open());
    // Step 0 does not close by itself, so it is confirmed here to end the slow motion before the
    // next ride.
    tutorial().OkInstructions();

    narrator.levelStarts = 0;
    begin(Intro::B);  // the scene loaded afresh, the preferences kept
    seconds(17);
    EXPECT_TRUE(handedOver());
    EXPECT_FALSE(active("Tutorial"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(GameTutorialTest, StepZeroWaitsForTheConfirmButton) {
    openFirstStep();
    // The count is static and outlives each scene, so a new tutorial has to set it back to 0 even
    // after other tests moved it on.
    EXPECT_EQ(GameTutorial::count, 0);
    EXPECT_TRUE(open());
    EXPECT_TRUE(active("Tutorial/Panels/Step0"));
    EXPECT_TRUE(active("Tutorial/Arrow"));
    EXPECT_EQ(arrowAt(), tutorial().ArrowPosition[0]);
    EXPECT_TRUE(active("Tutorial/Keys/Throttle"));
    EXPECT_EQ(text("Tutorial/Keys/Throttle"), "\u2191 / W: throttle");

    // Far longer than the five seconds or so after which step 2 closes, which shows that step 0
    // has no such timer.
    seconds(30);
    EXPECT_TRUE(open());

    tutorial().OkInstructions();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(active("Tutorial/Panels"));
    EXPECT_FALSE(active("Tutorial/Arrow"));
    EXPECT_FALSE(imageShown());
    EXPECT_FALSE(active("Tutorial/Keys/Throttle"));
    EXPECT_TRUE(active("Tutorial/Panels/Step0"));  // under the hidden panel until the next step
}

TEST_F(GameTutorialTest, EachCubeOpensTheNextStepWithItsArrowAndControl) {
    openFirstStep();
    tutorial().OkInstructions();
    // Stands in for the bike reaching an instruction cube.
    tutorial().NextInstruction();
    EXPECT_TRUE(open());
    EXPECT_FALSE(active("Tutorial/Panels/Step0"));
    EXPECT_TRUE(active("Tutorial/Panels/Step1"));
    EXPECT_TRUE(active("Tutorial/Arrow"));
    EXPECT_EQ(arrowAt(), tutorial().ArrowPosition[1]);
    EXPECT_TRUE(active("Tutorial/Keys/Steer"));
    EXPECT_EQ(text("Tutorial/Keys/Steer"), "\u2190 \u2192 / A D: steer");
}

TEST_F(GameTutorialTest, StepTwoHasNoArrowAndClosesItselfAfterAboutFiveSeconds) {
    openFirstStep();
    tutorial().OkInstructions();
    tutorial().NextInstruction();
    tutorial().OkInstructions();
    tutorial().NextInstruction();
    EXPECT_EQ(GameTutorial::count, 2);
    EXPECT_TRUE(open());
    EXPECT_TRUE(active("Tutorial/Panels/Step2"));
    EXPECT_FALSE(active("Tutorial/Panels/Step1"));
    EXPECT_FALSE(active("Tutorial/Arrow"));
    EXPECT_FALSE(active("Tutorial/Keys/Ride"));

    // Nothing confirms step 2 here: it is open after 4.5 s and must have closed itself and
    // restored the time scale by 5.5 s.
    seconds(4.5f);
    EXPECT_TRUE(open());
    seconds(1);
    EXPECT_FALSE(active("Tutorial/Panels"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(GameTutorialTest, ACubeReachedBeforeConfirmingSwapsTheInstructionButKeepsTheControl) {
    openFirstStep();
    tutorial().NextInstruction();  // step 0 still open
    EXPECT_FALSE(active("Tutorial/Panels/Step0"));
    EXPECT_TRUE(active("Tutorial/Panels/Step1"));
    EXPECT_TRUE(active("Tutorial/Keys/Throttle"));
    EXPECT_TRUE(active("Tutorial/Keys/Steer"));
    tutorial().OkInstructions();
    // Confirming hides the control of the current step, now step 1. Step 0 was passed without a
    // confirmation, so its throttle hint stays up.
    EXPECT_TRUE(active("Tutorial/Keys/Throttle"));
    EXPECT_FALSE(active("Tutorial/Keys/Steer"));
}

TEST_F(GameTutorialTest, AStepBeyondTheListsIsReportedAndChangesNothingElse) {
    openFirstStep();
    for (int i = 0; i < 5; ++i) tutorial().NextInstruction();  // step 5: the prefab has 0..4
    EXPECT_TRUE(
        log.contains("GameTutorial: assign InstrumentStringsTranslated for step 5 in the "
                     "inspector !",
                     eng::LogLevel::Error));
    EXPECT_TRUE(
        log.contains("GameTutorial: assign ArrowPosition and ArrowAngle for step 5 in the "
                     "inspector !",
                     eng::LogLevel::Error));
    // The missing list entries are only logged. The step still opens and slows time, so confirming
    // it must still bring the speed back to 1.
    EXPECT_TRUE(open());
    tutorial().OkInstructions();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
