/*
 * Checks the animator on a bare rider object: named parameters, IK goals and their weights, the
 * callbacks run in each frame, the playback clock, and timed events. Some tests set the component
 * up through its methods, others load it from scene JSON; time then moves only through
 * engine.runFrame with a fixed step, so clock values can be worked out by hand. Scene tests assert
 * that loading succeeded before they look an object up, except the one that expects the load to
 * fail.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"
#include "tests/support/call_board.h"

namespace eng {
namespace {

class AnimatorTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so the engine exists before the rider and
    // outlives these references during teardown.
    Engine engine;
    GameObject& rider = GameObject::create("Rider");
    Animator& animator = rider.addComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesByName) {
    animator.setFloat("speed", 42.5f);
    animator.setFloat("right", -0.3f);
    animator.setBool("grounded", true);
    animator.setFloat("speed", 12);
    EXPECT_EQ(animator.getFloat("speed"), 12);
    EXPECT_EQ(animator.getFloat("right"), -0.3f);
    EXPECT_TRUE(animator.getBool("grounded"));
    EXPECT_TRUE(animator.hasParameter("grounded"));
    EXPECT_FALSE(animator.hasParameter("Speed"));
    // An unknown name reads as 0 or false, so only hasParameter can tell it from a parameter set
    // to that value.
    EXPECT_EQ(animator.getFloat("missing"), 0);
    EXPECT_FALSE(animator.getBool("missing"));
}

TEST_F(AnimatorTest, GoalWeightsAreClampedAndGoalsStayUntilSetAgain) {
    animator.setIKPositionWeight(AvatarIKGoal::LeftHand, 1.5f);
    animator.setIKRotationWeight(AvatarIKGoal::RightFoot, -1);
    animator.setIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
    animator.setLookAtWeight(2);
    // The frame in between shows that running the animator does not reset goals or weights.
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_EQ(animator.getIKRotationWeight(AvatarIKGoal::RightFoot), 0);
    EXPECT_EQ(animator.getIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(animator.lookAtWeight(), 1);
}

TEST_F(AnimatorTest, EachFrameRunsTheIKPassesThenThePoseSolvers) {
    std::vector<std::string> calls;
    auto& bike = GameObject::create("Bike");
    auto& limbs = GameObject::create("Limbs");
    Component& bikeOwner = bike.transform();
    Component& limbOwner = limbs.transform();
    // The solver is added before the pass, yet must run after it: the order comes from the kind of
    // callback, not from registration. It logs the foot's weight, so "solve 1" also proves that it
    // sees what the pass set in the same frame.
    animator.addPoseSolver(limbOwner, [&](Animator& a) {
        calls.push_back("solve " + std::to_string(static_cast<int>(
                                       a.getIKPositionWeight(AvatarIKGoal::LeftFoot))));
    });
    animator.addIKPass(bikeOwner, [&](Animator& a) {
        calls.push_back("pass");
        a.setIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
    });
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"pass", "solve 1"}));

    calls.clear();
    animator.setEnabled(false);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(calls.empty());

    animator.setEnabled(true);
    // The pass belongs to a component of the bike and must go with it. The solver stays and still
    // logs 1, because the weight set by the earlier passes is kept.
    GameObject::destroy(&bike);
    engine.runFrame(1.0f / 60);  // the bike goes at the end of this frame
    calls.clear();
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"solve 1"}));
}

TEST_F(AnimatorTest, ClockFollowsScaledTimeAtItsSpeedAndRestartsOnEnable) {
    animator.setSpeed(2);
    Time::setTimeScale(0.5f);
    // 60 frames of 1/60 s at half time scale and double speed: 1 × 0.5 × 2 = 1 s on the clock.
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60);
    EXPECT_NEAR(animator.playbackTime(), 1.0f, 1e-4f);
    animator.setEnabled(false);
    animator.setEnabled(true);
    EXPECT_EQ(animator.playbackTime(), 0);
    // A negative speed is held at 0, so the clock can't run backwards.
    animator.setSpeed(-1);
    EXPECT_EQ(animator.speed(), 0);
}

TEST_F(AnimatorTest, SceneFilesSetSpeedAndStartingParameters) {
    std::string error;
    ASSERT_TRUE(SceneLoader::addToScene(engine.activeScene(), R"({"objects": [{"name": "Star",
        "components": [{"type": "Animator", "speed": 0.5,
                        "floatParameters": [{"name": "speed", "value": 3}],
                        "boolParameters": [{"name": "grounded", "value": true}]}]}]})",
                                        "star.json", error))
        << error;
    auto* star = GameObject::find("Star")->getComponent<Animator>();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->speed(), 0.5f);
    EXPECT_EQ(star->getFloat("speed"), 3);
    EXPECT_TRUE(star->getBool("grounded"));
}

TEST_F(AnimatorTest, AnEventMakesItsCallsOnceWhenTheClockPassesItsTime) {
    using tj::test::CallBoard;
    std::string error;
    ASSERT_TRUE(SceneLoader::addToScene(engine.activeScene(), R"({"objects": [
        {"name": "Board", "components": [{"type": "CallBoard"}]},
        {"name": "Flag", "components": [{"type": "Animator", "speed": 2, "events": [
          {"time": 1.5, "calls": [
            {"target": "/Board", "component": "CallBoard", "operation": "Say", "argument": "up"}]}
        ]}]}]})",
                                        "flag.json", error))
        << error;
    auto* flag = GameObject::find("Flag")->getComponent<Animator>();
    // The log is shared by all boards, so it is emptied before the test counts and again at the
    // end.
    CallBoard::log().clear();
    // At speed 2 each frame adds 1/30 s: 44 frames give 1.47, just short of the event at 1.5. The
    // 120 frames after that take the clock to about 5.5, and the call must still come only once.
    for (int frame = 0; frame < 44; ++frame) engine.runFrame(1.0f / 60);  // clock at 1.47
    EXPECT_TRUE(CallBoard::log().empty());
    for (int frame = 0; frame < 120; ++frame) engine.runFrame(1.0f / 60);
    EXPECT_EQ(CallBoard::log(), (std::vector<std::string>{"Board Say up"}));

    flag->setEnabled(false);
    flag->setEnabled(true);
    // From 0 again, 60 frames reach 2 s and pass 1.5 once, which makes two entries in all.
    for (int frame = 0; frame < 60; ++frame) engine.runFrame(1.0f / 60);
    EXPECT_EQ(CallBoard::log().size(), 2u) << "a restarted clock passes the time again";
    CallBoard::log().clear();
}

TEST_F(AnimatorTest, ABadEventCallNamesTheEventInTheMessage) {
    std::string error;
    EXPECT_FALSE(SceneLoader::addToScene(engine.activeScene(), R"({"objects": [
        {"name": "Flag", "components": [{"type": "Animator", "events": [
          {"time": 1, "calls": [{"target": "/Flag", "operation": "SetActive"}]}]}]}]})",
                                         "flag.json", error));
    // The 3 is the line of the JSON text on which the faulty event stands, and the field path
    // counts events and calls from 0. The whole message is compared, so a change of wording must
    // be made here too.
    EXPECT_EQ(error,
              "flag.json:3: object /Flag: component Animator: field \"events[0].calls[0]\": "
              "operation 'SetActive' of an object needs an \"argument\": true or false");
}

}  // namespace
}  // namespace eng
