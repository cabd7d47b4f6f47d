/*
 * Calls AirCode's trigger handlers directly on a bike built from three nested objects, then runs
 * frames to see the effect. Entering stores the rigid body and switches BikeControl off, the next
 * frame brings a single push, and leaving switches the controls back on.
 */
#include "game/track/air_code.h"

#include "engine/physics/rigidbody.h"
#include "game/bike/bike_control.h"
#include "track_test.h"

namespace {

class AirCodeTest : public tj::test::TrackTest {
  protected:
    AirCodeTest() {
        zone.transform().setEulerAngles({0, 90, 0});  // its right hand is world -z
        place("Body", {0, 0, 0}, &bike);
        // This makes the chain Bike, Body, collider, which puts the rigid body exactly two levels
        // above the collider that enters the zone.
        bodyCollider.transform().setParent(&bike.transform().child(0)->transform());
        bodyCollider.gameObject().setTag("Player");
    }
    eng::GameObject& bike = place("Bike", {0, 5, 0});
    eng::Rigidbody& body = bike.addComponent<eng::Rigidbody>();
    BikeControl& control = bike.addComponent<BikeControl>();
    eng::GameObject& zone = place("AirZone", {0, 5, 0});
    AirCode& air = zone.addComponent<AirCode>();
    eng::Collider& bodyCollider = collider("Player", {0, 5, 0});
};

TEST_F(AirCodeTest, TheBikeFliesWithoutControlsAndGetsOnePushToTheZonesRight) {
    // Without gravity no falling speed builds up, so the velocity read below comes from the push.
    body.setUseGravity(false);
    air.onTriggerEnter(bodyCollider);
    EXPECT_EQ(air.BikeRigid.get(), &body);
    EXPECT_FALSE(control.enabled());
    frames(1);
    // Kept as the yardstick: a push repeated in the next four frames would multiply it.
    eng::Vector3 velocity = body.velocity();
    // One step of 2,000,000 world units of force along world -z.
    EXPECT_LT(velocity.z, 0);
    EXPECT_LT(std::abs(velocity.x), 1e-4f * std::abs(velocity.z));
    frames(4);
    EXPECT_NEAR(body.velocity().z, velocity.z, 1e-3f * std::abs(velocity.z));  // pushed once

    air.onTriggerExit(bodyCollider);
    EXPECT_TRUE(control.enabled());
}

TEST_F(AirCodeTest, OtherCollidersChangeNothing) {
    eng::Collider& crate = collider("Untagged");
    air.onTriggerEnter(crate);
    EXPECT_FALSE(air.BikeRigid);
    air.onTriggerEnter(bodyCollider);
    // The bike is still inside, so another collider leaving must not return the controls.
    air.onTriggerExit(crate);
    EXPECT_FALSE(control.enabled());
}

TEST_F(AirCodeTest, APlayerColliderWithoutABikeTwoLevelsUpIsLoggedAndIgnored) {
    eng::Collider& loose = collider("Player");
    air.onTriggerEnter(loose);
    air.onTriggerExit(loose);
    EXPECT_FALSE(air.BikeRigid);
    EXPECT_TRUE(control.enabled());
    EXPECT_TRUE(log.contains("not two levels below a rigid body", eng::LogLevel::Warning));
}

}  // namespace
