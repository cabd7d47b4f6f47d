/*
 * Tests how the rider animation throws the rider off after a hit, brings the rider back, and feeds
 * the animator while riding. The fixture builds bike, body, rider and probe point as one
 * hierarchy, and the tests set the bike's speed, gear and grounded fields directly and run frames.
 * A hit seen from the probe point sets the bike's crash flag, detaches the rider, switches the
 * ragdoll on and starts a 5 s countdown; at its end all of this is undone. The later tables check
 * the animator's parameters and the weights that pin hands and feet.
 */
#include "game/bike/bike_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/bike_control.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using eng::AvatarIKGoal;
using eng::Quaternion;
using eng::Vector3;
using tj::test::BikeExtrasTest;

/// A floating bike with a visual body, a rider of one box on a rigid body, a probe point at
/// its front (0.5 up, 1 ahead) and the rider animation, all in one hierarchy.
class BikeAnimationTest : public BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        bike = &makeBike();
        eng::Transform& root = bike->transform();
        body = &child(root, "MainBody", {0, 0.3f, 0});
        bike->bikeSetting.MainBody = body;
        rider = &child(*body, "Rider", {0, 0.4f, -0.2f});
        // The tilt gives the seated pose a rotation of its own, so a test can tell whether it was
        // recorded.
        rider->setLocalEulerAngles({10, 0, 0});
        riderAnimator = &rider->gameObject().addComponent<eng::Animator>();
        riderBody = &rider->gameObject().addComponent<eng::Rigidbody>();
        riderBody->setMass(70);
        riderBody->setUseGravity(false);
        riderCollider =
            &child(*rider, "Torso", {0, 0.3f, 0}).gameObject().addComponent<eng::BoxCollider>();
        riderCollider->setSize({0.4f, 0.6f, 0.3f});
        probe = &child(root, "EventPoint", {0, 0.5f, 1});
        // The points differ in x by 0.1, from 0 to 0.3, so a hand or foot pinned to the wrong one
        // is noticed. Their order is that of IKPoints below and of the weights in the pin table.
        for (const char* name : {"HandR", "HandL", "FootR", "FootL"})
            points.push_back(
                &child(*body, name, {0.1f * static_cast<float>(points.size()), 0.6f, 0.5f}));
        crashSound = &bike->gameObject().addComponent<eng::AudioSource>();
        // Without play on awake, a playing sound can only come from the animation.
        crashSound->setPlayOnAwake(false);
        crashSound->setClip(eng::AssetRef<eng::AudioClip>(
            "sounds/crash.wav",
            eng::AudioClip::fromSamples("crash", 1, 1000, std::vector<std::int16_t>(3000))));

        auto& holder = child(root, "RiderControl", {0, 0, 0}).gameObject();
        // The component is added to an inactive object so that its start-up code waits until every
        // reference below is set; switching the object on runs it.
        holder.setActive(false);
        anim = &holder.addComponent<BikeAnimation>();
        anim->myBike = &root;
        anim->player = rider;
        anim->eventPoint = probe;
        anim->crashSound = crashSound;
        anim->IKPoints = {points[0], points[1], points[2], points[3]};
        holder.setActive(true);
    }
    static eng::Transform& child(eng::Transform& parent, const char* name, Vector3 local) {
        auto& t = eng::GameObject::create(name).transform();
        // Keeps the local values instead of the world ones, so the position set next is relative
        // to the parent.
        t.setParent(&parent, false);
        t.setLocalPosition(local);
        return t;
    }
    /// A static box of the given size with its near face at z = nearZ and its top at topY.
    eng::GameObject& obstacle(float nearZ, float topY, eng::Transform* parent = nullptr) {
        auto& g = eng::GameObject::create("Obstacle");
        if (parent) g.transform().setParent(parent, false);
        // The box is 2 high and 1 deep, so its centre lies 1 below the top and 0.5 behind the near
        // face. This is a world position, set after the parent, so a box under the bike stands in
        // the same place as a free one.
        g.transform().setPosition({0, topY - 1, nearZ + 0.5f});
        g.addComponent<eng::BoxCollider>().setSize({2, 2, 1});
        return g;
    }
    // The ragdoll has two halves, a body that physics moves and a collider that is enabled. If
    // only one of them is switched, neither this nor ragdollOff holds.
    bool ragdollOn() const { return !riderBody->isKinematic() && riderCollider->enabled(); }
    bool ragdollOff() const { return riderBody->isKinematic() && !riderCollider->enabled(); }
    void crash() {
        // The near face at z = 1.5 is 0.5 ahead of the probe point, and the box reaches from the
        // ground to 2, across the probe's height of 0.5.
        obstacle(1.5f, 2);
        bike->speed = 200;
        frame();
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(bike->crash);
        // The obstacle is still in front of the probe, so at this speed the next frame would count
        // another hit and restart the countdown.
        bike->speed = 0;
    }

    BikeControl* bike = nullptr;
    eng::Transform* body = nullptr;
    eng::Transform* rider = nullptr;
    eng::Transform* probe = nullptr;
    eng::Animator* riderAnimator = nullptr;
    eng::Rigidbody* riderBody = nullptr;
    eng::BoxCollider* riderCollider = nullptr;
    eng::AudioSource* crashSound = nullptr;
    std::vector<eng::Transform*> points;
    BikeAnimation* anim = nullptr;
};

// Only the bike, the rider and the points were assigned; the script, the animator and the rigid
// body are found from them. The rider's local pose at that moment is kept as the seat to return
// to.
TEST_F(BikeAnimationTest, CreationFindsTheBikeAndRiderAndLeavesTheRagdollInert) {
    EXPECT_EQ(anim->BikeScript.get(), bike);
    EXPECT_EQ(anim->animator.get(), riderAnimator);
    EXPECT_EQ(anim->bikeRigidbody.get(), bike->getComponent<eng::Rigidbody>());
    EXPECT_EQ(anim->myPosition, Vector3(0, 0.4f, -0.2f));
    EXPECT_LT(Quaternion::Angle(anim->myRotation, Quaternion::Euler(10, 0, 0)), 0.01f);
    EXPECT_TRUE(ragdollOff());
}

// The argument works against the name: true makes the ragdoll live, false makes it inert.
TEST_F(BikeAnimationTest, DisableRagdollTrueSwitchesTheRagdollOn) {
    anim->DisableRagdoll(true);
    EXPECT_TRUE(ragdollOn());
    anim->DisableRagdoll(false);
    EXPECT_TRUE(ragdollOff());
}

struct ProbeCase {
    const char* name;
    float speed;
    bool grounded;
    float obstacleTop;  // the obstacle's near face is 0.5 ahead of the probe point
    bool crashes;
};

class BikeAnimationProbeTest : public BikeAnimationTest,
                               public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(BikeAnimationProbeTest, ProbeHitAboveSpeed150ThrowsTheRiderOff) {
    const ProbeCase& c = GetParam();
    // A top at 2 blocks the probe's ray, while a top at -5 puts the whole box far below it.
    obstacle(1.5f, c.obstacleTop);
    bike->speed = c.speed;
    bike->grounded = c.grounded;
    frame();
    EXPECT_EQ(bike->crash, c.crashes);
    // Everything a crash changes is checked against the one flag, so a case without a crash also
    // proves that nothing was half done.
    EXPECT_EQ(rider->parent() == nullptr, c.crashes);
    EXPECT_EQ(ragdollOn(), c.crashes);
    EXPECT_EQ(riderAnimator->enabled(), !c.crashes);
    EXPECT_FLOAT_EQ(anim->timer, c.crashes ? 5.0f : 0.0f);
    EXPECT_EQ(crashSound->isPlaying(), c.crashes);
}

// The limit itself does not count: 150 passes and 151 throws the rider off.
INSTANTIATE_TEST_SUITE_P(
    Table, BikeAnimationProbeTest,
    ::testing::Values(ProbeCase{"At150", 150, true, 2, false},
                      ProbeCase{"At151", 151, true, 2, true},
                      ProbeCase{"NothingAhead", 300, true, -5, false},
                      // 0.1 below the probe: the level ray passes over, the airborne ray dips in.
                      ProbeCase{"LowGrounded", 200, true, 0.4f, false},
                      ProbeCase{"LowAirborne", 200, false, 0.4f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BikeAnimationTest, HitOnTheBikesOwnHierarchyNeverCounts) {
    // The same box at twice the limit would throw the rider off if it were free; as a child of the
    // bike it is ignored.
    obstacle(1.5f, 2, &bike->transform());
    bike->speed = 300;
    frame();
    EXPECT_FALSE(bike->crash);
    EXPECT_EQ(rider->parent(), body);
}

TEST_F(BikeAnimationTest, ThrownRiderKeepsTheBikesMomentum) {
    // The body's velocity is set apart from the speed field: crash() sets the field to pass the
    // limit, while the rider takes over the 40 of the rigid body.
    bike->getComponent<eng::Rigidbody>()->setVelocity({0, 0, 40});
    crash();
    EXPECT_NEAR(riderBody->velocity().z, 40, 1);
}

TEST_F(BikeAnimationTest, RagdollSwitchedOnInsideTheBikesBoxDoesNotShoveTheBike) {
    // The bike's box takes in the rider's torso, as it takes in a seated rider's legs.
    auto& box = child(*body, "Frame", {0, 0, 0}).gameObject().addComponent<eng::BoxCollider>();
    // The box reaches 0.8 above the body's origin and the torso's centre sits at about 0.7, so the
    // two overlap deeply when the rider's collider is switched on.
    box.setSize({0.6f, 1.6f, 1.6f});
    auto* bikeBody = bike->getComponent<eng::Rigidbody>();
    bikeBody->setMass(200);
    // Lets the bike settle, so that a later change of position can only come from the crash.
    run(0.1f);
    const Vector3 before = bikeBody->position();
    crash();
    float fastest = 0;
    for (int i = 0; i < 12; ++i) {
        frame();
        // Keeps the peak over the 12 frames, since a short shove could have died away by the last
        // one.
        fastest = std::max(fastest, bikeBody->velocity().magnitude());
    }
    EXPECT_LT(fastest, 0.01f);
    EXPECT_LT(bikeBody->angularVelocity().magnitude(), 0.01f);
    EXPECT_LT((bikeBody->position() - before).magnitude(), 0.001f);
    // The ragdoll is still live here, so the bike did not stay put merely because the rider's
    // collider was off.
    EXPECT_TRUE(ragdollOn());
}

TEST_F(BikeAnimationTest, AfterRestTimeTheRiderIsBackAndTheBikeStandsUp) {
    crash();
    // Lies the bike on its side with a heading of 30 degrees; standing up must remove the 80
    // degrees of roll and keep the heading.
    bike->transform().setEulerAngles({0, 30, 80});
    // The two runs stop on either side of the 5 s countdown, at about 4.8 s and 5.1 s.
    run(4.8f);
    EXPECT_TRUE(bike->crash);
    EXPECT_EQ(rider->parent(), nullptr);
    run(0.3f);
    EXPECT_FALSE(bike->crash);
    EXPECT_EQ(rider->parent(), body);
    // Back under the body, the rider takes the recorded local pose, wherever the ragdoll had ended
    // up.
    EXPECT_EQ(rider->localPosition(), anim->myPosition);
    EXPECT_TRUE(ragdollOff());
    EXPECT_TRUE(riderAnimator->enabled());
    frame(0.02f);  // the rotation move and the push land in the next physics step
    auto* bikeBody = bike->getComponent<eng::Rigidbody>();
    EXPECT_LT(Quaternion::Angle(bikeBody->rotation(), Quaternion::Euler(0, 30, 0)), 0.5f);
    EXPECT_GT(bikeBody->velocity().y, 0);
}

TEST_F(BikeAnimationTest, SecondHitWhileOffRestartsTheCountdownWithoutTheSound) {
    crash();
    run(2);
    // Stopped by hand, so that a sound playing after the second hit would have to be a new start.
    crashSound->stop();
    bike->speed = 200;
    frame();
    // About 3 s were left after the run, so a full 5 means the countdown began again. The sound
    // belongs to the moment the rider comes off, which has already passed.
    EXPECT_FLOAT_EQ(anim->timer, 5);
    EXPECT_FALSE(crashSound->isPlaying());
}

TEST_F(BikeAnimationTest, GroundedPoseHoldsForAFifthOfASecondAfterTakeOff) {
    frame();
    ASSERT_TRUE(riderAnimator->getBool("grounded"));
    bike->grounded = false;
    // The hold ends between the 10th and the 14th frame in the air. Landing has no such delay: one
    // frame on the ground restores the pose.
    run(10 * kFrame);
    EXPECT_TRUE(riderAnimator->getBool("grounded"));
    run(4 * kFrame);
    EXPECT_FALSE(riderAnimator->getBool("grounded"));
    bike->grounded = true;
    frame();
    EXPECT_TRUE(riderAnimator->getBool("grounded"));
}

// One row of riding state and what the animator shows for it. The speed turns negative only with
// gear 0 and Backward together; the last two rows each lack one of them and stay at 8. Steering is
// passed on above a speed of 50, so the row at exactly 50 shows 0.
struct ParameterCase {
    float speed;
    int gear;
    bool backward;
    float bikeSteer;
    float shownSpeed;
    float shownSteer;  // after one frame, starting from 0
};

class BikeAnimationParameterTest : public BikeAnimationTest,
                                   public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(BikeAnimationParameterTest, AnimatorGetsSignedSpeedAndSteering) {
    const ParameterCase& c = GetParam();
    bike->speed = c.speed;
    bike->gearbox.currentGear = c.gear;
    bike->drivetrain.Backward = c.backward;
    bike->steer = c.bikeSteer;
    frame();
    EXPECT_FLOAT_EQ(riderAnimator->getFloat("speed"), c.shownSpeed);
    EXPECT_FLOAT_EQ(riderAnimator->getFloat("right"), c.shownSteer);
}

INSTANTIATE_TEST_SUITE_P(Table, BikeAnimationParameterTest,
                         ::testing::Values(ParameterCase{60, 2, false, 0.8f, 60, 0.8f},
                                           ParameterCase{50, 2, false, 0.8f, 50, 0},
                                           ParameterCase{8, 0, true, -0.5f, -8, 0},
                                           ParameterCase{8, 1, true, 0, 8, 0},
                                           ParameterCase{8, 0, false, 0, 8, 0}));

TEST_F(BikeAnimationTest, SteeringShownDiesAwayBelowSpeed50) {
    bike->speed = 80;
    bike->steer = 1;
    frame();
    bike->speed = 20;
    // Three slow frames bring the shown steering from 1 to 0.5: it fades instead of dropping to 0
    // at once, though the bike still steers fully.
    run(3 * kFrame);
    EXPECT_NEAR(riderAnimator->getFloat("right"), 0.5f, 1e-4f);
}

struct PinCase {
    const char* name;
    bool ikActive;
    float speed;
    int gear;
    bool backward;
    // Position weights after the frame: right hand, left hand, right foot, left foot.
    std::vector<float> weights;
};

class BikeAnimationPinTest : public BikeAnimationTest,
                             public ::testing::WithParamInterface<PinCase> {};

TEST_P(BikeAnimationPinTest, HandsAndFeetArePinnedToTheBike) {
    const PinCase& c = GetParam();
    // All weights start at 1, so a 0 afterwards was written by the animation, and a 1 with IK off
    // was simply left alone.
    for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand,
                              AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot})
        riderAnimator->setIKPositionWeight(goal, 1);
    anim->ikActive = c.ikActive;
    bike->speed = c.speed;
    bike->gearbox.currentGear = c.gear;
    bike->drivetrain.Backward = c.backward;
    frame();
    // Must match the order of the fixture's points, because the same index picks the goal and the
    // point it is pinned to.
    const AvatarIKGoal order[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand,
                                  AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot};
    std::vector<float> weights;
    for (std::size_t i = 0; i < 4; ++i) {
        weights.push_back(riderAnimator->getIKPositionWeight(order[i]));
        // With IK off only the position weights are compared, since the rotation weights were not
        // set above.
        if (!c.ikActive) continue;
        EXPECT_EQ(riderAnimator->getIKRotationWeight(order[i]), weights.back());
        // A released goal has no target to compare; a pinned one must sit exactly on its point of
        // the bike.
        if (weights.back() == 1) {
            EXPECT_EQ(riderAnimator->getIKPosition(order[i]), points[i]->position());
        }
    }
    EXPECT_EQ(weights, c.weights);
}

// At speed 20 in gear 1 the left foot is let go, in reverse only the left hand holds on, and with
// IK off the right hand alone is released.
INSTANTIATE_TEST_SUITE_P(
    Table, BikeAnimationPinTest,
    ::testing::Values(PinCase{"Riding", true, 40, 2, false, {1, 1, 1, 1}},
                      PinCase{"SlowLeftFootDown", true, 20, 1, false, {1, 1, 1, 0}},
                      PinCase{"ReversingLeftHandOnly", true, 5, 0, true, {0, 1, 0, 0}},
                      PinCase{"IkOffReleasesTheRightHandOnly", false, 40, 2, false, {0, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
