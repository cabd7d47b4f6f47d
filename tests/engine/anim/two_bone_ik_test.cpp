/*
 * Runs the two-bone solver on a hip, knee and ankle chain under a moved and tilted body, so that
 * world and local directions differ. The tests read world positions, solve towards a target and a
 * hint, then measure the joints again. Between them they cover targets within reach, a target too
 * far away, partial weights and transforms passed in an order that forms no chain.
 */
#include "engine/anim/two_bone_ik.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {
namespace {

// A leg standing straight up from a tilted hip: thigh 1 unit, shin 0.8 units.
class TwoBoneIKTest : public ::testing::Test {
  protected:
    TwoBoneIKTest() {
        body.transform().setPosition({2, 1, 0});
        body.transform().setEulerAngles({0, 30, 10});
        // Passing false keeps the local pose, so the hip lands on the body and takes over its
        // tilt. Keeping the world pose would leave the hip upright at the world origin.
        hip.transform().setParent(&body.transform(), false);
        knee.transform().setParent(&hip.transform(), false);
        knee.transform().setLocalPosition({0, 1, 0});
        ankle.transform().setParent(&knee.transform(), false);
        ankle.transform().setLocalPosition({0, 0.8f, 0});
    }
    void solve(Vector3 target, Vector3 hint, float weight = 1) {
        TwoBoneIK::solve(hip.transform(), knee.transform(), ankle.transform(), target, hint,
                         weight);
    }
    Vector3 at(GameObject& g) const { return g.transform().position(); }

    // Members are initialised in declaration order, so the engine exists before the first create
    // call below.
    Engine engine;
    GameObject& body = GameObject::create("Body");
    GameObject& hip = GameObject::create("Hip");
    GameObject& knee = GameObject::create("Knee");
    GameObject& ankle = GameObject::create("Ankle");
};

struct ReachCase {
    Vector3 offset;  // from the hip
    Vector3 hintOffset;
};

class ReachableTest : public TwoBoneIKTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachableTest, EndReachesTheTargetWithTheMiddleBentTowardsTheHint) {
    const Vector3 root = at(hip);
    const Vector3 target = root + GetParam().offset;
    const Vector3 hint = root + GetParam().hintOffset;
    solve(target, hint);
    EXPECT_TRUE(Vector3::approx(at(ankle), target, 1e-3f))
        << at(ankle).x << " " << at(ankle).y << " " << at(ankle).z;
    EXPECT_NEAR(Vector3::Distance(root, at(knee)), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(at(knee), at(ankle)), 0.8f, 1e-4f);
    const Vector3 line = (target - root).normalized();
    // Removing the part along the hip-to-target line leaves the sideways direction of the bend. In
    // the first case the hint (0, 0.5, 1) becomes (-0.2, 0.1, 1), and a positive dot product puts
    // the knee on that side.
    const Vector3 kneeOut = Vector3::ProjectOnPlane(at(knee) - root, line);
    const Vector3 hintOut = Vector3::ProjectOnPlane(hint - root, line);
    EXPECT_GT(Vector3::Dot(kneeOut, hintOut), 0);
}

// Bones of 1 and 0.8 reach distances from 0.2 to 1.8. These targets lie about 1.12, 1.24, 1.0 and
// 0.3 from the hip, so each can be met exactly.
INSTANTIATE_TEST_SUITE_P(Targets, ReachableTest,
                         ::testing::Values(ReachCase{{0.5f, 1.0f, 0}, {0, 0.5f, 1}},
                                           ReachCase{{0, -1.2f, 0.3f}, {0, -0.5f, 2}},
                                           ReachCase{{1.0f, 0, 0}, {0.5f, 0, -1}},
                                           ReachCase{{0.2f, 0.2f, 0.1f}, {-1, 0, 0}}));

TEST_F(TwoBoneIKTest, OutOfReachTheLimbPointsStraightAtTheTarget) {
    const Vector3 root = at(hip);
    const Vector3 target = root + Vector3(3, -4, 0);  // 5 units away, the leg is 1.8
    solve(target, root + Vector3(0, 0, 1));
    // The direction is (0.6, -0.8, 0), which puts the ankle at hip + (1.08, -1.44, 0).
    const Vector3 dir = (target - root).normalized();
    EXPECT_TRUE(Vector3::approx(at(knee), root + dir * 1.0f, 1e-3f));
    EXPECT_TRUE(Vector3::approx(at(ankle), root + dir * 1.8f, 1e-3f));
}

TEST_F(TwoBoneIKTest, WeightBlendsFromTheCurrentPose) {
    const Vector3 before = at(ankle);
    const Vector3 target = at(hip) + Vector3(1, 0.5f, 0);
    solve(target, at(hip) + Vector3(0, 0, 1), 0);
    EXPECT_EQ(at(ankle), before);
    // Weight 0 left the pose as it was, so this solve starts from the same ankle position as
    // `before`. The target is about 1.12 away, within reach, so stopping short of it comes from
    // the weight.
    solve(target, at(hip) + Vector3(0, 0, 1), 0.5f);
    const float halfway = Vector3::Distance(at(ankle), target);
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, Vector3::Distance(before, target));
}

TEST_F(TwoBoneIKTest, BonesOutsideOneChainStayPut) {
    const Vector3 before = at(ankle);
    // Knee and hip are swapped: the hip is not below the knee, so the solver has no chain to bend
    // and must leave the ankle alone.
    TwoBoneIK::solve(knee.transform(), hip.transform(), ankle.transform(), Vector3(0, 0, 0),
                     Vector3(0, 0, 1));
    EXPECT_EQ(at(ankle), before);
}

}  // namespace
}  // namespace eng
