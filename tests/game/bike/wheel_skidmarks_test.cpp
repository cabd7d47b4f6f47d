/*
 * Drags a one-wheeled body over the ground and checks which skid marks are left behind. The set-up
 * creates the shared mark store before the wheel and then runs one frame, in which the store gives
 * the wheel its emitter. Tests then force a velocity with slide() and read the store's marks and
 * the emitter's link to its latest mark, which is -1 while no trail is open.
 */
#include "game/bike/wheel_skidmarks.h"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_filter.h"
#include "game/bike/skidmarks.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using eng::Vector3;
using tj::test::BikeExtrasTest;

class WheelSkidmarksTest : public BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        makeGround();
        auto& holder = eng::GameObject::create("Skidmarks");
        holder.addComponent<eng::MeshFilter>();
        marks = &holder.addComponent<Skidmarks>();
        auto& bike = eng::GameObject::create("Bike");
        bike.transform().setPosition({0, 0.45f, 0});
        body = &bike.addComponent<eng::Rigidbody>();
        body->setMass(200);
        // One wheel cannot balance the body, so its rotation is locked to keep it upright.
        body->setFreezeRotation(true);
        auto& wheelObject = eng::GameObject::create("Wheel");
        wheelObject.transform().setParent(&bike.transform(), false);
        wheel = &wheelObject.addComponent<eng::WheelCollider>();
        wheel->radius = 0.3f;
        // The wheel reaches 0.2 + 0.3 = 0.5 down from a body at height 0.45, enough to touch
        // ground at height 0 from the start.
        wheel->suspensionDistance = 0.2f;
        frame();  // the skid marks attach their emitter to the wheel
        emitter = wheelObject.getComponent<WheelSkidmarks>();
    }
    /// Keeps the bike moving at this velocity for the given seconds.
    void slide(Vector3 velocity, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            // Set again before every frame, as friction would otherwise slow the slide and end the
            // trail early.
            body->setVelocity(velocity);
            frame();
        }
    }

    Skidmarks* marks = nullptr;
    eng::Rigidbody* body = nullptr;
    eng::WheelCollider* wheel = nullptr;
    WheelSkidmarks* emitter = nullptr;
};

TEST_F(WheelSkidmarksTest, SlidingSidewaysLaysATrailUnderTheWheel) {
    ASSERT_NE(emitter, nullptr);
    // The wheel rolls along z, so movement along x is pure side slip.
    slide({4, 0, 0}, 0.5f);
    ASSERT_GT(marks->numMarks, 5);
    EXPECT_EQ(emitter->skidmarks.get(), marks);
    EXPECT_NE(emitter->lastSkidmark, -1);
    const Skidmarks::markSection& latest = marks->skidmarks[marks->numMarks - 1];
    // The newest mark links to the one just before it, so the trail has no gap.
    EXPECT_EQ(latest.lastIndex, marks->numMarks - 2);
    EXPECT_NEAR(latest.pos.y, 0.02f, 0.01f);
    EXPECT_NEAR(latest.pos.x, body->position().x, 0.5f);
    EXPECT_GT(latest.intensity, 0.2f);
    EXPECT_LE(latest.intensity, 0.5f);
}

TEST_F(WheelSkidmarksTest, RollingStraightLaysNothing) {
    slide({0, 0, 4}, 0.5f);
    EXPECT_EQ(marks->numMarks, 0);
    EXPECT_EQ(emitter->lastSkidmark, -1);
}

TEST_F(WheelSkidmarksTest, DisabledEmitterLaysNothing) {
    emitter->setEnabled(false);
    slide({4, 0, 0}, 0.5f);
    EXPECT_EQ(marks->numMarks, 0);
}

// Uses the base fixture, whose scene has no mark store, and so adds the emitter by hand.
TEST_F(BikeExtrasTest, WheelWithoutSceneSkidmarksLogsThatNoneWillBeDrawn) {
    auto& wheelObject = eng::GameObject::create("Wheel");
    wheelObject.addComponent<eng::WheelCollider>();
    auto& emitter = wheelObject.addComponent<WheelSkidmarks>();
    frame();
    EXPECT_EQ(emitter.skidmarks.get(), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.entries()[0].text, "No skidmarks object found. Skidmarks will not be drawn");
}

TEST_F(WheelSkidmarksTest, TrailEndsWhenTheSlideStops) {
    slide({4, 0, 0}, 0.3f);
    // Without a trail open at this point, the -1 at the end would prove nothing.
    ASSERT_NE(emitter->lastSkidmark, -1);
    slide({0, 0, 0}, 0.3f);
    EXPECT_EQ(emitter->lastSkidmark, -1);
}

}  // namespace
