/*
 * Checks that pairs of colliders or bodies can be told to ignore each other and to collide again.
 * Most tests drop a box over a lower one and read two things: the height where it comes to rest
 * and the names of what it hit. The lower box is either static or a body of its own, and the
 * ignoring must work for both. The last test shows that triggers are not affected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "physics_test_context.h"

namespace eng::test {
namespace {

/// Names the colliders its object starts colliding with.
class CollisionNames : public Component {
  public:
    void onCollisionEnter(const Collision& c) override {
        names.push_back(c.collider->gameObject().name());
    }
    bool hit(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::vector<std::string> names;
};

/// A box dropped from y 3 onto a lower box whose top is at y 1, standing on the ground.
struct DropScene {
    // The context is the first member declared, so the engine is running before this body creates
    // objects in it.
    explicit DropScene(bool lowerIsBody) {
        ctx.ground();
        if (lowerIsBody) {
            lowerBody = &ctx.box({0, 0.5f, 0}, Vector3::one(), 1, "Lower");
            lower = lowerBody->getComponent<BoxCollider>();
        } else {
            lower = &ctx.staticBox({0, 0.5f, 0}, Vector3::one(), "Lower");
        }
        upper = &ctx.box({0, 3, 0}, Vector3::one(), 1, "Upper");
        names = &upper->gameObject().addComponent<CollisionNames>();
    }
    /// Drops the upper box again from y 3 and returns its height 1.5 s later.
    float drop() {
        // Velocities are cleared along with the position, or the motion of an earlier drop would
        // carry into this one.
        upper->setPosition({0, 3, 0});
        upper->setVelocity(Vector3::zero());
        upper->setAngularVelocity(Vector3::zero());
        // Forgets earlier hits, so that the names read afterwards belong to this drop.
        names->names.clear();
        ctx.seconds(1.5f);
        return upper->position().y;
    }
    BoxCollider& upperBox() { return *upper->getComponent<BoxCollider>(); }

    PhysicsTestContext ctx;
    BoxCollider* lower = nullptr;
    Rigidbody* lowerBody = nullptr;
    Rigidbody* upper = nullptr;
    CollisionNames* names = nullptr;
};

class IgnoreCollision : public ::testing::TestWithParam<bool> {};

TEST_P(IgnoreCollision, AnIgnoredPairPassesThroughAndCollidesAgainWhenLifted) {
    DropScene scene(GetParam());
    // The lower box's top at 1 plus half the upper box's height gives 1.5.
    ASSERT_NEAR(scene.drop(), 1.5f, 0.05f);  // resting on the lower box
    EXPECT_TRUE(scene.names->hit("Lower"));

    Physics::ignoreCollision(scene.upperBox(), *scene.lower);
    EXPECT_NEAR(scene.drop(), 0.5f, 0.05f);  // through it, on the ground
    EXPECT_FALSE(scene.names->hit("Lower"));
    EXPECT_TRUE(scene.names->hit("Ground"));

    // The colliders are passed the other way round on purpose: the choice belongs to the pair, not
    // to an order.
    Physics::ignoreCollision(*scene.lower, scene.upperBox(), false);
    EXPECT_NEAR(scene.drop(), 1.5f, 0.05f);
    EXPECT_TRUE(scene.names->hit("Lower"));
}

TEST_P(IgnoreCollision, TheChoiceSurvivesDisablingAndReshapingTheColliders) {
    DropScene scene(GetParam());
    Physics::ignoreCollision(scene.upperBox(), *scene.lower);
    // Lets a frame run with the pair ignored before the collider is switched off, and another
    // while it is off.
    scene.ctx.steps(1);
    scene.lower->setEnabled(false);
    scene.ctx.steps(1);
    scene.lower->setEnabled(true);
    scene.upperBox().setSize({0.9f, 0.9f, 0.9f});
    // Half of the new height 0.9: the smaller box lies on the ground.
    EXPECT_NEAR(scene.drop(), 0.45f, 0.05f);
    EXPECT_FALSE(scene.names->hit("Lower"));
}

INSTANTIATE_TEST_SUITE_P(LowerBox, IgnoreCollision, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnABody" : "Static"; });

TEST(IgnoreCollisionBodies, BodiesIgnoreEachOthersCollidersIncludingLaterOnes) {
    DropScene scene(true);
    Physics::ignoreCollision(*scene.upper, *scene.lowerBody);
    scene.upper->setEnabled(false);
    scene.upper->setEnabled(true);
    // Joins the body after the ignore call. At 1.2 wide it sticks out beyond the unit box, so it
    // would catch on the lower box if it were not covered too. Its underside is only 0.1 below the
    // centre, so the resting height stays 0.5.
    GameObject& extra = GameObject::create("Extra");
    extra.transform().setParent(&scene.upper->transform(), false);
    extra.addComponent<BoxCollider>().setSize({1.2f, 0.2f, 1.2f});
    EXPECT_NEAR(scene.drop(), 0.5f, 0.05f);
    EXPECT_FALSE(scene.names->hit("Lower"));

    Physics::ignoreCollision(*scene.lowerBody, *scene.upper, false);
    EXPECT_NEAR(scene.drop(), 1.5f, 0.05f);
    EXPECT_TRUE(scene.names->hit("Lower"));
}

TEST(IgnoreCollisionTriggers, AnIgnoredTriggerStillSeesTheBody) {
    PhysicsTestContext ctx;
    BoxCollider& trigger = ctx.trigger({0, 0, 0}, {2, 2, 2});
    auto& listener = trigger.gameObject().addComponent<Listener>();
    // Without gravity the ball covers 3 units in 0.3 s and ends at the trigger's centre.
    Rigidbody& ball = ctx.ball({-3, 0, 0}, {10, 0, 0});
    Physics::ignoreCollision(trigger, *ball.getComponent<Collider>());
    ctx.seconds(0.3f);
    // Exactly one entry: the pair being ignored neither hides the ball nor reports it twice.
    EXPECT_EQ(listener.enters, std::vector<std::string>{"Ball"});
}

}  // namespace
}  // namespace eng::test
