/*
 * Checks which objects are told about trigger overlaps and collisions, and how many times.
 * Listeners on both sides collect the names they hear, and the tests compare those lists after a
 * number of steps. An overlap gives one enter and one exit however long it lasts; disabling a
 * collider or deactivating a body ends it with an exit, while destroying either side ends it
 * without one. The last tests cover solid contacts and the details that a Collision carries.
 */
#include <gtest/gtest.h>

#include "physics_test_context.h"

namespace eng::test {
namespace {

using Names = std::vector<std::string>;

/// A trigger volume at the origin with a listener, and a ball with a listener.
struct TriggerScene : PhysicsTestContext {
    // Members are initialised in the order they are declared, after the base class. The volume
    // must therefore stay above volumeEars, whose initialiser uses it.
    BoxCollider& volume = trigger({0, 0, 0}, {2, 2, 2}, "Volume");
    Listener& volumeEars = volume.gameObject().addComponent<Listener>();

    Rigidbody& ballAt(Vector3 position, Vector3 velocity = {}) {
        Rigidbody& b = ball(position, velocity);
        ballEars = &b.gameObject().addComponent<Listener>();
        return b;
    }
    // Null until ballAt is called. A second call would point it at the newer ball's listener.
    Listener* ballEars = nullptr;
};

TEST(Trigger, OneCrossingGivesOneEnterAndOneExitToBothSides) {
    TriggerScene s;
    // At 5 m/s for 2 s the ball goes from x = -3 to 7, right through the volume between -1 and 1.
    s.ballAt({-3, 0, 0}, {5, 0, 0});
    s.seconds(2);
    EXPECT_EQ(s.volumeEars.enters, Names{"Ball"});
    EXPECT_EQ(s.volumeEars.exits, Names{"Ball"});
    EXPECT_EQ(s.ballEars->enters, Names{"Volume"});
    EXPECT_EQ(s.ballEars->exits, Names{"Volume"});
}

TEST(Trigger, BodyTooFastToBeSeenInsideStillCrossesOnce) {
    TriggerScene s;
    s.volume.setSize({2, 2, 0.2f});
    // 2 m per step through a volume 0.2 m thick: never inside at the end of a step.
    s.ballAt({0, 0, -5.1f}, {0, 0, 100});
    // The ball's centre goes from z = -5.1 to -3.1, -1.1 and then 0.9, skipping the volume between
    // -0.1 and 0.1. The crossing can be found only from the path between two steps.
    s.steps(6);
    EXPECT_EQ(s.volumeEars.enters, Names{"Ball"});
    EXPECT_EQ(s.volumeEars.exits, Names{"Ball"});
}

// Switching off either side is enough to silence both, so each turn disables one of them in a new
// scene.
TEST(Trigger, DisabledColliderGivesNoNotification) {
    for (bool disableVolume : {true, false}) {
        TriggerScene s;
        Rigidbody& ball = s.ballAt({-3, 0, 0}, {5, 0, 0});
        if (disableVolume)
            s.volume.setEnabled(false);
        else
            ball.getComponent<SphereCollider>()->setEnabled(false);
        s.seconds(2);
        EXPECT_TRUE(s.volumeEars.enters.empty()) << disableVolume;
        EXPECT_TRUE(s.volumeEars.exits.empty()) << disableVolume;
        EXPECT_TRUE(s.ballEars->enters.empty()) << disableVolume;
    }
}

TEST(Trigger, StaticCollidersNeverTriggerEachOther) {
    TriggerScene s;
    GameObject& wall = GameObject::create("Wall");
    // The wall is at the origin, inside the volume, but neither of them has a Rigidbody.
    wall.addComponent<BoxCollider>();
    s.seconds(0.5f);
    EXPECT_TRUE(s.volumeEars.enters.empty());
}

TEST(Trigger, NotificationsReachTheBodyFromAChildCollider) {
    TriggerScene s;
    Rigidbody& body = s.ball({-3, 0, 0}, {5, 0, 0}, 0.1f, "Bike");
    // The listener is on the body and the child has none, so what the child's collider meets has
    // to be passed up to the body.
    auto& bodyEars = body.gameObject().addComponent<Listener>();
    GameObject& part = GameObject::create("Frame");
    part.transform().setParent(&body.transform(), false);
    part.setTag("Player");
    part.setLayer(5);
    part.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    s.seconds(2);
    // The frame and the body's own ball each cross once.
    EXPECT_EQ(s.volumeEars.enters, (Names{"Frame", "Bike"}));  // the larger frame first
    // The volume is told about the object that holds the collider, with that object's own tag and
    // layer, and not about the body it belongs to.
    EXPECT_EQ(s.volumeEars.enterTags, (Names{"Player", "Untagged"}));
    EXPECT_EQ(s.volumeEars.enterLayers, (std::vector<int>{5, 0}));
    EXPECT_EQ(bodyEars.enters, (Names{"Volume", "Volume"}));
    EXPECT_EQ(bodyEars.exits, (Names{"Volume", "Volume"}));
}

TEST(Trigger, DisablingTheVolumeWithABodyInsideExitsOnceAndEnablingEntersAgain) {
    TriggerScene s;
    s.ballAt({0, 0, 0});
    s.steps(2);
    ASSERT_EQ(s.volumeEars.enters.size(), 1u);
    // Disabling counts as leaving, and both sides hear it once even though three more steps
    // follow.
    s.volume.setEnabled(false);
    s.steps(3);
    EXPECT_EQ(s.volumeEars.exits.size(), 1u);
    EXPECT_EQ(s.ballEars->exits.size(), 1u);
    s.volume.setEnabled(true);
    s.steps(3);
    EXPECT_EQ(s.volumeEars.enters.size(), 2u);
    EXPECT_EQ(s.ballEars->enters.size(), 2u);
    // Still the exit from the disabling: entering again must not bring a second one.
    EXPECT_EQ(s.volumeEars.exits.size(), 1u);
}

TEST(Trigger, DeactivatedBodyInsideExitsToTheVolumeOnly) {
    TriggerScene s;
    Rigidbody& ball = s.ballAt({0, 0, 0});
    s.steps(2);
    ball.gameObject().setActive(false);
    s.steps(2);
    EXPECT_EQ(s.volumeEars.exits, Names{"Ball"});
    EXPECT_TRUE(s.ballEars->exits.empty());  // an inactive object hears nothing
    // Coming back inside the volume is a new overlap, so both sides hear a second enter.
    ball.gameObject().setActive(true);
    s.steps(2);
    EXPECT_EQ(s.volumeEars.enters, (Names{"Ball", "Ball"}));
    EXPECT_EQ(s.ballEars->enters, (Names{"Volume", "Volume"}));
}

TEST(Trigger, DestroyedBodyInsideLeavesSilently) {
    TriggerScene s;
    Rigidbody& ball = s.ballAt({0, 0, 0});
    s.steps(2);
    // Unlike a deactivated body, a destroyed one gives the volume no exit. Code that counts who is
    // inside can't rely on enters and exits balancing.
    GameObject::destroy(&ball.gameObject());
    s.steps(3);
    EXPECT_EQ(s.volumeEars.enters.size(), 1u);
    EXPECT_TRUE(s.volumeEars.exits.empty());
}

TEST(Trigger, DestroyedVolumeLeavesSilently) {
    TriggerScene s;
    s.ballAt({0, 0, 0});
    s.steps(2);
    // The same holds the other way round: the ball is still there but hears no exit.
    GameObject::destroy(&s.volume.gameObject());
    s.steps(3);
    EXPECT_EQ(s.ballEars->enters.size(), 1u);
    EXPECT_TRUE(s.ballEars->exits.empty());
}

TEST(Trigger, TeleportIsJudgedAtTheNewPoseOnly) {
    TriggerScene s;
    // Spans x from 4 to 6, on the straight line between the ball and its respawn point. If the
    // jump were swept like ordinary movement, this volume would report a crossing.
    BoxCollider& between = s.trigger({5, 0, 0}, {2, 2, 2}, "Between");
    auto& betweenEars = between.gameObject().addComponent<Listener>();
    BoxCollider& far = s.trigger({10, 0, 0}, {2, 2, 2}, "Far");
    auto& farEars = far.gameObject().addComponent<Listener>();
    Rigidbody& ball = s.ballAt({0, 0, 0});
    s.steps(2);
    ball.transform().setPosition({0.5f, 0, 0});  // within the same volume: nothing
    s.steps(2);
    EXPECT_EQ(s.volumeEars.enters.size(), 1u);
    EXPECT_TRUE(s.volumeEars.exits.empty());
    // Set through the body this time, where the jump before went through the Transform.
    ball.setPosition({10, 0, 0});  // a respawn past "Between" into "Far"
    s.steps(2);
    EXPECT_EQ(s.volumeEars.exits, Names{"Ball"});
    EXPECT_TRUE(betweenEars.enters.empty());
    EXPECT_EQ(farEars.enters, Names{"Ball"});
    EXPECT_EQ(s.ballEars->enters, (Names{"Volume", "Far"}));
}

TEST(Trigger, KinematicRespawnOutOfAVolumeAndFallingBackInEntersAgain) {
    TriggerScene s;
    Rigidbody& ball = s.ballAt({0, 0, 0});
    ball.setUseGravity(true);
    s.steps(1);
    ASSERT_EQ(s.volumeEars.enters.size(), 1u);
    ball.setIsKinematic(true);
    ball.transform().setPosition({0, 4, 0});
    // The kinematic ball stays at y = 4 for these steps, so the exit has to come from the
    // teleport, and just once.
    s.steps(20);
    EXPECT_EQ(s.volumeEars.exits.size(), 1u);
    ball.setIsKinematic(false);
    s.seconds(1);
    EXPECT_EQ(s.volumeEars.enters.size(), 2u);
    // One second of fall from y = 4 ends near -0.9, still inside the volume, so no second exit is
    // due yet.
    EXPECT_EQ(s.volumeEars.exits.size(), 1u);
}

TEST(Collision, StartIsDeliveredOnceToBothSidesWhenABoxLands) {
    PhysicsTestContext ctx;
    auto& groundEars = ctx.ground().gameObject().addComponent<Listener>();
    Rigidbody& box = ctx.box({0, 2, 0});
    auto& boxEars = box.gameObject().addComponent<Listener>();
    // The box lands after a little over half a second and rests for the remaining time. The
    // lasting contact must not be reported as a new start.
    ctx.seconds(3);
    EXPECT_EQ(groundEars.collisions, 1);
    EXPECT_EQ(boxEars.collisions, 1);
}

/// Records the first collision it hears.
class CollisionProbe : public Component {
  public:
    // Counts each call but keeps the details of the first, so later contacts can't overwrite the
    // landing. With no contacts normalY stays 0, which fails the check on it.
    void onCollisionEnter(const Collision& c) override {
        if (heard++) return;
        other = c.gameObject().name();
        relativeSpeed = c.relativeVelocity.magnitude();
        normalY = c.contacts.empty() ? 0 : c.contacts[0].normal.y;
        otherBody = c.rigidbody;
    }
    int heard = 0;
    std::string other;
    float relativeSpeed = 0, normalY = 0;
    // Null before any collision, and also after one with something that has no Rigidbody. The test
    // therefore checks the other object's name as well.
    Rigidbody* otherBody = nullptr;
};

TEST(Collision, TellsTheOtherSideAndTheImpact) {
    PhysicsTestContext ctx;
    ctx.ground();
    Rigidbody& box = ctx.box({0, 5, 0});
    auto& probe = box.gameObject().addComponent<CollisionProbe>();
    ctx.seconds(2);
    EXPECT_EQ(probe.other, "Ground");
    EXPECT_EQ(probe.otherBody, nullptr);
    // Falling 4.5 m gives about 9.4 m/s, the square root of 2 * 9.81 * 4.5. The limit is loose,
    // but a speed taken after the contact had stopped the box would not reach it.
    EXPECT_GT(probe.relativeSpeed, 5.0f);  // it fell 4.5 m
    EXPECT_GT(probe.normalY, 0.9f);        // pointing from the ground up into the box
}

}  // namespace
}  // namespace eng::test
