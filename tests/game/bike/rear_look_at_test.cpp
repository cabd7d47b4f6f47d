/*
 * Places a part and its target under a turned parent, runs one frame and checks which way the part
 * then points in the parent's space. The expected direction is the part's local position minus the
 * target's, plus the offset. A last test leaves the target unset and expects the part's rotation
 * to stay as it was.
 */
#include "game/bike/rear_look_at.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using eng::Vector3;
using tj::test::BikeExtrasTest;

// All four vectors are in the parent's space. lookAlong need not have length 1, as the test
// normalizes it.
struct LookCase {
    Vector3 part;
    Vector3 target;
    Vector3 offset;
    Vector3 lookAlong;
};

class RearLookAtTest : public BikeExtrasTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(RearLookAtTest, PartPointsFromItsTargetThroughItselfPlusTheOffset) {
    const LookCase& c = GetParam();
    auto& frameObject = eng::GameObject::create("Frame");
    frameObject.transform().setEulerAngles({0, 90, 0});  // local space, not world, counts
    auto& target = eng::GameObject::create("Swingarm");
    target.transform().setParent(&frameObject.transform(), false);
    target.transform().setLocalPosition(c.target);
    auto& part = eng::GameObject::create("Shock");
    part.transform().setParent(&frameObject.transform(), false);
    part.transform().setLocalPosition(c.part);
    auto& look = part.addComponent<RearLookAt>();
    look.target = &target.transform();
    look.position = c.offset;
    frame();
    Vector3 forward = part.transform().localRotation() * Vector3::forward();
    // In the third row, (0, 0.5, -1) minus (0, 0, -0.5) plus (0.5, 0, 0) gives (0.5, 0.5, -0.5).
    EXPECT_TRUE(Vector3::approx(forward, c.lookAlong.normalized()))
        << forward.x << " " << forward.y << " " << forward.z;
    Vector3 up = part.transform().localRotation() * Vector3::up();
    // The direction alone leaves the roll about it open, so a part hanging upside down would pass
    // the check above.
    EXPECT_GE(up.y, 0);  // kept upright
}

INSTANTIATE_TEST_SUITE_P(
    Table, RearLookAtTest,
    ::testing::Values(LookCase{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}},
                      LookCase{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}},
                      LookCase{{0, 0.5f, -1}, {0, 0, -0.5f}, {0.5f, 0, 0}, {0.5f, 0.5f, -0.5f}}));

TEST_F(BikeExtrasTest, RearLookAtWithoutTargetLeavesThePartAlone) {
    auto& part = eng::GameObject::create("Shock");
    // A start other than identity shows up a rotation that is reset instead of left alone.
    part.transform().setLocalEulerAngles({10, 20, 0});
    auto before = part.transform().localRotation();
    part.addComponent<RearLookAt>();
    frame();
    EXPECT_EQ(part.transform().localRotation(), before);
}

}  // namespace
