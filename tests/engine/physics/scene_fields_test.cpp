/*
 * Checks that physics components get their values from a JSON scene and that colliders take part
 * or drop out as objects are deactivated and scenes replaced. The loading test reads fields back
 * first and then casts rays, so it covers both the stored values and the shapes built from them.
 * The other tests change what is active or loaded and look at the effect through rays, falling
 * boxes and trigger notifications.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/serialize/scene_loader.h"
#include "physics_test_context.h"

namespace eng::test {
namespace {

// The expected values in the loading test come from this text, so the two have to change together.
// The forwardFriction block leaves out extremumValue on purpose of the check that a missing field
// keeps its default. The wheel sits on a child without a Rigidbody, which lets the test see it
// attach to the one on the parent.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Bike", "position": [0, 2, 0],
      "components": [
        { "type": "Rigidbody", "mass": 180, "drag": 0.5, "angularDrag": 2, "useGravity": false,
          "isKinematic": false, "centerOfMass": [0, -0.6, 0], "freezeRotationZ": true },
        { "type": "CapsuleCollider", "center": [0, 0.2, 0], "radius": 0.3, "height": 1.6,
          "direction": 2 } ],
      "children": [
        { "name": "FrontWheelCollider", "position": [0, 0, 0.8],
          "components": [
            { "type": "WheelCollider", "radius": 0.3, "mass": 1000, "suspensionDistance": 0.2,
              "suspensionSpring": { "spring": 35000, "damper": 4000, "targetPosition": 0.25 },
              "forwardFriction": { "extremumSlip": 0.4, "asymptoteSlip": 0.8,
                                   "asymptoteValue": 0.5, "stiffness": 1 },
              "sidewaysFriction": { "extremumSlip": 0.2, "asymptoteSlip": 0.5,
                                    "asymptoteValue": 0.75, "stiffness": 1 } } ] } ] },
    { "name": "Ramp", "layer": 9,
      "components": [
        { "type": "MeshCollider",
          "wedges": [ { "center": [0, 1, 10], "size": [4, 2, 4], "rotation": [0, 180, 0] } ] },
        { "type": "SphereCollider", "center": [0, 5, 20], "radius": 2, "isTrigger": true },
        { "type": "BoxCollider", "center": [0, 0, -10], "size": [2, 2, 2] } ] }
  ]
})";

TEST(PhysicsSceneFields, ComponentsLoadFromASceneFileByTheirNames) {
    PhysicsTestContext ctx;
    std::string error;
    ASSERT_TRUE(SceneLoader::addToScene(ctx.engine.activeScene(), kScene, "physics.json", error))
        << error;
    GameObject* bike = GameObject::find("Bike");
    ASSERT_NE(bike, nullptr);
    Rigidbody* body = bike->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 180);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->angularDrag(), 2);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(Vector3::approx(body->centerOfMass(), {0, -0.6f, 0}));
    // The scene's freezeRotationZ flag ends up as a constraint value. The exact comparison also
    // shows that no other axis was frozen along with it.
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationZ);
    auto* capsule = bike->getComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_EQ(capsule->attachedRigidbody(), body);

    auto* wheel = GameObject::find("Bike/FrontWheelCollider")->getComponent<WheelCollider>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->mass, 1000);
    EXPECT_EQ(wheel->suspensionSpring.damper, 4000);
    EXPECT_EQ(wheel->suspensionSpring.targetPosition, 0.25f);
    EXPECT_EQ(wheel->sidewaysFriction.asymptoteValue, 0.75f);
    EXPECT_EQ(wheel->forwardFriction.extremumValue, 1.0f);  // left at its default
    EXPECT_EQ(wheel->attachedRigidbody(), body);

    // The ramp's pieces are all in place: the wedge turned round, the trigger ball, the box.
    RaycastHit hit;
    // The wedge covers z from 8 to 12 and is turned by 180 degrees, so it falls to 0 at z = 12. At
    // z = 11.5 it is (12 - 11.5) / 2 = 0.25 high; unturned it would be 1.75 there.
    ASSERT_TRUE(Physics::raycast({0, 5, 11.5f}, {0, -1, 0}, 10, &hit));
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);  // low end now at +z
    EXPECT_EQ(hit.collider->gameObject().layer(), 9);
    // The ball's top is at 5 + 2 = 7, 3 below the start and so within the ray's length of 4. It is
    // missed for being a trigger, as the same ray with triggers included shows.
    EXPECT_FALSE(Physics::raycast({0, 10, 20}, {0, -1, 0}, 4, &hit));
    EXPECT_TRUE(Physics::raycast({0, 10, 20}, {0, -1, 0}, 4, &hit, Physics::kAllLayers, true));
    EXPECT_TRUE(Physics::raycast({0, 5, -10}, {0, -1, 0}, 10, &hit));
}

TEST(PhysicsSceneFields, ColliderOnAnInactiveObjectTakesNoPart) {
    PhysicsTestContext ctx;
    BoxCollider& floor = ctx.ground();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    // No step runs before the next ray, so deactivating the object has to take its collider out of
    // queries at once.
    floor.gameObject().setActive(false);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
    Rigidbody& box = ctx.box({0, 1, 0});
    ctx.seconds(1);
    // One second of free fall from y = 1 ends near 1 - 4.9 = -3.9. With the floor in place the box
    // would have stopped at 0.5.
    EXPECT_LT(box.position().y, -3);  // nothing to land on
    floor.gameObject().setActive(true);
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
}

TEST(PhysicsSceneFields, BodyKeptAcrossALoadInsideAKeptTriggerIsNotToldToEnterAgain) {
    PhysicsTestContext ctx;
    BoxCollider& volume = ctx.trigger({0, 0, 0}, {2, 2, 2});
    auto& ears = volume.gameObject().addComponent<Listener>();
    Rigidbody& ball = ctx.ball({0, 0, 0}, {});
    GameObject::keepAcrossLoads(volume.gameObject());
    GameObject::keepAcrossLoads(ball.gameObject());
    // The ball starts inside the volume, so these steps deliver the one enter that is counted at
    // the end.
    ctx.steps(2);
    // Both objects outlive the switch. The record of their overlap has to outlive it too: losing
    // it would give a second enter, and closing it would give an exit.
    ctx.engine.activateScene(std::make_unique<Scene>("Next", "", -1));
    ctx.steps(3);
    EXPECT_EQ(ears.enters.size(), 1u);
    EXPECT_TRUE(ears.exits.empty());
}

TEST(PhysicsSceneFields, LoadingAnotherSceneLeavesNothingBehind) {
    PhysicsTestContext ctx;
    ctx.ground();
    ctx.trigger({0, 0, 0}, {2, 2, 2});
    ctx.ball({0, 0, 0}, {});
    // Stepping first makes sure the world has taken in the colliders and the overlap before the
    // scene that owns them goes away.
    ctx.steps(2);
    ctx.engine.activateScene(std::make_unique<Scene>("Next", "", -1));
    ctx.steps(2);
    RaycastHit hit;
    // The ray goes through the place where ground, trigger and ball were, with all layers and
    // triggers included, so a leftover from any of them would be hit.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, Physics::kAllLayers, true));
    Rigidbody& fresh = ctx.box({0, 5, 0});
    ctx.seconds(1);
    // The world still simulates after the switch: one second of free fall takes a new box from 5
    // to about 0.1.
    EXPECT_LT(fresh.position().y, 1);
}

}  // namespace
}  // namespace eng::test
