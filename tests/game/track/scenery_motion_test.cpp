// The rotating scenery and the short-lived effects.
#include "engine/math/quaternion.h"
#include "game/track/destroy_object.h"
#include "game/track/heli_fans_rotation.h"
#include "game/track/object_rotator.h"
#include "track_test.h"

namespace {

using eng::Quaternion;
using eng::Vector3;

class SceneryMotionTest : public tj::test::TrackTest {};

// A quaternion and its negative describe the same rotation, hence the absolute value. A dot
// product of 0.9999 allows about 1.6 degrees of difference.
bool sameRotation(Quaternion a, Quaternion b) { return std::abs(Quaternion::Dot(a, b)) > 0.9999f; }

TEST_F(SceneryMotionTest, HeliFansTurnAboutTheFirstChosenAxisEveryPhysicsStep) {
    struct Case {
        bool x, y, z;
        Vector3 axis;
    };
    // The first flag set wins in the order x, y, z: x and z together turn about x only. With no
    // flag set the axis is zero and the fan must stay still.
    const Case cases[] = {
        {true, false, true, {1, 0, 0}},
        {false, true, true, {0, 1, 0}},
        {false, false, true, {0, 0, 1}},
        {false, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        eng::GameObject& fan = place("Fan", {});
        // The tilted start tells the fan's own axes from the parent's for the x and z cases.
        fan.transform().setLocalEulerAngles({0, 30, 0});
        Quaternion before = fan.transform().localRotation();
        auto& rotor = fan.addComponent<HeliFansRotation>();
        rotor.speed = 45;
        rotor.x = c.x;
        rotor.y = c.y;
        rotor.z = c.z;
        // 16 frames make one second, but physics steps need not fit it evenly. The expected angle
        // therefore uses the fixed time that really passed, about 45 degrees.
        double from = engine.timeState().fixedTime;
        frames(16);
        float turned = 45.0f * static_cast<float>(engine.timeState().fixedTime - from);
        ASSERT_GT(turned, 40.0f);
        Quaternion expected = before * Quaternion::Euler(c.axis * turned);
        EXPECT_TRUE(sameRotation(fan.transform().localRotation(), expected)) << c.x << c.y << c.z;
    }
}

TEST_F(SceneryMotionTest, PropRotatorWrapsItsAngleAndKeepsTheOtherTwo) {
    struct Case {
        ObjectRotator::Axis axis;
        float speed;
        float seconds;
        float degree;
    };
    const Case cases[] = {
        {ObjectRotator::Axis::X, 90, 5, 90},    // 450 mod 360
        {ObjectRotator::Axis::Y, -90, 5, -90},  // keeps the sign: -450 mod 360
        {ObjectRotator::Axis::Z, 100, 1, 100},
        {static_cast<ObjectRotator::Axis>(7), 90, 1, 90},  // unknown axes turn about x
    };
    for (const Case& c : cases) {
        eng::GameObject& prop = place("Prop", {});
        prop.transform().setLocalEulerAngles({10, 20, 30});
        auto& rotator = prop.addComponent<ObjectRotator>();
        rotator.RotateAxis = c.axis;
        rotator.RotarSpeed = c.speed;
        // The rotator has already stored its starting angles here, so the object must be turned
        // before the component is added.
        EXPECT_TRUE(Vector3::approx(rotator.OriginalRotate, {10, 20, 30}, 1e-3f));
        // 5 s at 0.0625 s a frame is exactly 80 frames, so the angle can be compared tightly.
        frames(static_cast<int>(c.seconds / kFrame));
        EXPECT_FLOAT_EQ(rotator.rotateDegree, c.degree);
        Vector3 angles{10, 20, 30};
        if (c.axis == ObjectRotator::Axis::Y)
            angles.y = c.degree;
        else if (c.axis == ObjectRotator::Axis::Z)
            angles.z = c.degree;
        else
            angles.x = c.degree;
        EXPECT_TRUE(sameRotation(prop.transform().localRotation(), Quaternion::Euler(angles)));
    }
}

TEST_F(SceneryMotionTest, AnEffectGoesTwoScaledSecondsAfterEachActivation) {
    eng::GameObject& holder = place("Effects", {});
    eng::GameObject& spark = place("Spark", {}, &holder);
    spark.addComponent<DestroyObject>();
    // The reference turns false once the object is destroyed, where a plain pointer would dangle.
    eng::Ref<eng::GameObject> alive = &spark;
    eng::Time::setTimeScale(0.5f);
    frames(63);  // 1.97 s of scaled time
    EXPECT_TRUE(alive);
    // 65 frames at half speed make 2.03 s, just past the limit of 2 s.
    frames(2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(holder.transform().childCount(), 0);
}

}  // namespace
