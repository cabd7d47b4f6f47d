/*
 * Feeds trigger contacts to a TutorialColliderScript wired to a GameTutorial and checks what each
 * contact does. A collider tagged InstructionCube is switched off and moves the tutorial's static
 * step count on by one, while other tags change nothing. Without a tutorial the cube still goes
 * and a warning is logged.
 */
#include "game/track/tutorial_collider_script.h"

#include "game/track/game_tutorial.h"
#include "track_test.h"

namespace {

class TutorialColliderScriptTest : public tj::test::TrackTest {
  protected:
    TutorialColliderScriptTest() { cubes.GT = &tutorial; }
    // Both members are initialised before the constructor's body runs, so the link from the script
    // to the tutorial can be made there.
    GameTutorial& tutorial = place("Tutorial", {}).addComponent<GameTutorial>();
    TutorialColliderScript& cubes = place("Bike", {}).addComponent<TutorialColliderScript>();
};

TEST_F(TutorialColliderScriptTest, EachInstructionCubeGoesAndOpensTheNextStep) {
    eng::Collider& first = collider("InstructionCube");
    eng::Collider& second = collider("InstructionCube");
    eng::Collider& bush = collider("Untagged");
    const int before = GameTutorial::count;
    cubes.onTriggerEnter(first);
    cubes.onTriggerEnter(bush);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_TRUE(bush.gameObject().activeSelf());
    EXPECT_EQ(GameTutorial::count, before + 1);
    cubes.onTriggerEnter(second);
    EXPECT_EQ(GameTutorial::count, before + 2);
}

TEST_F(TutorialColliderScriptTest, ACubeWithNoTutorialSetIsLoggedAndStillGoes) {
    cubes.GT.reset();
    eng::Collider& cube = collider("InstructionCube");
    cubes.onTriggerEnter(cube);
    EXPECT_FALSE(cube.gameObject().activeSelf());
    EXPECT_TRUE(log.contains("no tutorial set", eng::LogLevel::Warning));
}

}  // namespace
