/*
 * Loads the game's rider prefab and checks it as a ragdoll, then drives it through the animator's
 * parameters and IK goals and measures where the bones end up after a frame. The animator is the
 * only input to the pose in these tests: speed, right and grounded shape the body, while goals
 * with a weight hold hands and feet. A separate table checks the upper body's angles by calling
 * their calculation directly, without prefab or frame.
 */
#include "game/bike/procedural_rider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/paths.h"
#include "engine/serialize/prefab.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using eng::AvatarIKGoal;
using eng::Vector3;
using tj::test::BikeExtrasTest;

/// The rider prefab of the game, standing alone at the origin.
class ProceduralRiderTest : public BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        // Points at the content folder in the source tree, so the tests run on the prefab the game
        // uses and fail when an edit to it breaks the rider.
        eng::Paths::setContentRoot(std::string(TIDEJUMP_SOURCE_DIR) + "/content");
        std::string error;
        auto prefab = eng::Prefab::load("prefabs/rider.json", error);
        ASSERT_TRUE(prefab) << error;
        root = prefab->instantiate();
        ASSERT_TRUE(root);
        rider = root->getComponent<ProceduralRider>();
        animator = root->getComponent<eng::Animator>();
        ASSERT_TRUE(rider && animator);
    }
    // A goal needs both its position and a weight. At weight 1 the limb must go all the way to the
    // goal, which is what lets the tests expect it within 0.01.
    void pin(AvatarIKGoal goal, Vector3 at) {
        animator->setIKPosition(goal, at);
        animator->setIKPositionWeight(goal, 1);
    }

    eng::GameObject* root = nullptr;
    ProceduralRider* rider = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(ProceduralRiderTest, PrefabIsARagdollOfPrimitivesWithEveryBoneSet) {
    // The list holds the addresses of the rider's fields, so each check reads the field itself. A
    // bone left unset in the prefab fails here.
    for (const auto* bone :
         {&rider->hips, &rider->spine, &rider->head, &rider->leftUpperArm, &rider->leftForearm,
          &rider->leftHand, &rider->rightUpperArm, &rider->rightForearm, &rider->rightHand,
          &rider->leftThigh, &rider->leftShin, &rider->leftFoot, &rider->rightThigh,
          &rider->rightShin, &rider->rightFoot})
        EXPECT_TRUE(*bone);
    auto* body = root->getComponent<eng::Rigidbody>();
    ASSERT_TRUE(body);
    // Kinematic, so that gravity and contacts don't move the rider while the pose is set from the
    // animator.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_GE(root->getComponentsInChildren<eng::Collider>(true).size(), 12u);
    EXPECT_TRUE(animator->getBool("grounded"));
    EXPECT_EQ(root->tag(), "Untagged");  // a flying rider never counts as the bike
}

TEST_F(ProceduralRiderTest, HandsAndFeetReachTheirGoals) {
    Vector3 shoulder = rider->leftUpperArm->position();
    // Goals are set relative to the shoulder and the hip to stay within the limbs' reach: this one
    // is about 0.46 away, the peg below about 0.53. A goal farther off than the limb is long could
    // not be met.
    Vector3 grip = shoulder + Vector3(-0.05f, -0.3f, 0.35f);
    Vector3 hip = rider->rightThigh->position();
    Vector3 peg = hip + Vector3(0.08f, -0.5f, 0.15f);
    pin(AvatarIKGoal::LeftHand, grip);
    pin(AvatarIKGoal::RightFoot, peg);
    frame();
    EXPECT_LT(Vector3::Distance(rider->leftHand->position(), grip), 0.01f);
    EXPECT_LT(Vector3::Distance(rider->rightFoot->position(), peg), 0.01f);
}

TEST_F(ProceduralRiderTest, PoseStartsFromTheRestPoseEveryFrame) {
    animator->setFloat("speed", 80);
    animator->setFloat("right", 0.5f);
    pin(AvatarIKGoal::LeftHand, rider->leftUpperArm->position() + Vector3(0, -0.3f, 0.4f));
    frame();
    auto spine = rider->spine->localRotation();
    auto elbow = rider->leftForearm->localRotation();
    // The inputs stay the same, so many more frames must give the same pose as the first. If each
    // frame turned the bones on from where the last one left them, spine and elbow would drift
    // away from the saved rotations.
    run(0.5f);
    EXPECT_LT(eng::Quaternion::Angle(rider->spine->localRotation(), spine), 0.01f);
    EXPECT_LT(eng::Quaternion::Angle(rider->leftForearm->localRotation(), elbow), 0.05f);
}

TEST_F(ProceduralRiderTest, SeatedRiderNeverPushesTheBike) {
    makeGround();
    auto& bike = eng::GameObject::create("Bike");
    // The box is 0.5 high, so a centre at 0.25 rests it on the ground and it has no fall of its
    // own to make.
    bike.transform().setPosition({5, 0.25f, 0});
    auto& body = bike.addComponent<eng::Rigidbody>();
    body.setMass(250);
    bike.addComponent<eng::BoxCollider>().setSize({0.34f, 0.5f, 1.3f});
    // Sat just below the top of the bike's body, as on the seat.
    root->transform().setParent(&bike.transform(), false);
    // This puts the rider's root inside the bike's box, whose top is 0.25 above its centre.
    // Contacts between the two would push the bike away within the second that follows.
    root->transform().setLocalPosition({0, 0.22f, -0.2f});
    run(1);
    EXPECT_LT(Vector3::Distance(bike.transform().position(), {5, 0.25f, 0}), 0.002f);
    EXPECT_LT(eng::Quaternion::Angle(bike.transform().rotation(), eng::Quaternion::identity()),
              0.1f);
}

// The first three fields are the inputs; angles is the expected result in degrees, with the
// forward tuck in x and the sideways lean in z.
struct BodyCase {
    float speed;
    float right;
    bool grounded;
    Vector3 angles;
};

class ProceduralRiderBodyTest : public BikeExtrasTest,
                                public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ProceduralRiderBodyTest, UpperBodyTucksWithSpeedAndLeansIntoTheTurn) {
    const BodyCase& c = GetParam();
    // The rider has no bones here, which is enough because upperBodyAngles gets all its inputs as
    // arguments.
    auto& rider = eng::GameObject::create("Rider").addComponent<ProceduralRider>();
    EXPECT_TRUE(Vector3::approx(rider.upperBodyAngles(c.speed, c.right, c.grounded), c.angles));
}

// The tuck is a sixth of the speed whatever its sign, up to 20: 60 and -60 give 10, 120 and 300
// give 20. Full right leans -12 and full left 12. In the air the body tips back by 10 even at
// speed 100.
INSTANTIATE_TEST_SUITE_P(
    Table, ProceduralRiderBodyTest,
    ::testing::Values(BodyCase{0, 0, true, {0, 0, 0}}, BodyCase{120, 0, true, {20, 0, 0}},
                      BodyCase{300, 0, true, {20, 0, 0}}, BodyCase{60, 1, true, {10, 0, -12}},
                      BodyCase{-60, -1, true, {10, 0, 12}}, BodyCase{100, 0, false, {-10, 0, 0}}));

TEST_F(ProceduralRiderTest, SlowBikeLetsTheFreeLeftFootDown) {
    // Read before the first frame, while the bones still stand as the prefab has them.
    float restHeight = rider->leftFoot->position().y;  // the riding pose of the prefab
    animator->setFloat("speed", 0);
    animator->setBool("grounded", true);
    // Weight 0 frees the left foot from its goal, so its height comes from the rider's own pose.
    animator->setIKPositionWeight(AvatarIKGoal::LeftFoot, 0);
    frame();
    // Checked against a fast bike, whose free foot stays in the riding pose.
    float slow = rider->leftFoot->position().y;
    // Only the speed changes between the two measurements, so the difference in height is due to
    // it alone.
    animator->setFloat("speed", 60);
    frame();
    float fast = rider->leftFoot->position().y;
    EXPECT_LT(slow, fast - 0.1f);
    EXPECT_NEAR(fast, restHeight, 0.05f);
}

}  // namespace
