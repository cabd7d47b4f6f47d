// The brake light on the test track's bike: lit while braking or standing, dark on the throttle.
#include "engine/render/light.h"
#include "tests/support/ride_test.h"

namespace {

class BrakeLightTest : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        eng::GameObject* lamp = eng::GameObject::find("BrakeLight");
        ASSERT_TRUE(lamp) << "the bike has no brake light";
        light = lamp->getComponentInChildren<eng::Light>();
        ASSERT_TRUE(light) << "the brake light gives no light";
    }
    eng::Light* light = nullptr;
};

TEST_F(BrakeLightTest, LitStandingDarkOnTheThrottleLitAgainBraking) {
    run(1);
    ASSERT_LT(bike->speed, 1);
    EXPECT_GT(light->intensity, 7) << "standing";

    hold(1);
    run(2);
    ASSERT_GT(bike->speed, 1);
    EXPECT_LT(light->intensity, 0.5f) << "riding on the throttle";

    hold(-1);
    run(0.5f);
    ASSERT_GT(bike->speed, 1) << "still rolling";
    EXPECT_GT(light->intensity, 7) << "braking";
}

}  // namespace
