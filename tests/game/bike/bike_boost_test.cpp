// The boost on the test track: it opens the throttle itself, and it never drives backwards.
#include <algorithm>

#include "tests/support/ride_test.h"

namespace {

struct BoostCase {
    const char* what;
    bool manualGearbox;
    /// Seconds of back pedal before the boost, from a standstill in reverse.
    float reverseFirst;
    /// The boost's own throttle pulls the bike away.
    bool pullsAway;
    /// Gear engaged when the boost has run three seconds.
    int gearAfter;
};

class BikeBoostTest : public RideTest, public ::testing::WithParamInterface<BoostCase> {
  protected:
    /// The bike's speed along its heading (negative rolling backwards).
    float forwardSpeed() { return eng::Vector3::Dot(body->velocity(), bikeTransform().forward()); }
};

TEST_P(BikeBoostTest, WithoutThrottleTheBoostNeverDrivesBackwards) {
    const BoostCase& c = GetParam();
    run(1);  // settled, standing in gear 0
    if (c.manualGearbox) {
        bike->bikeSetting.automaticGear = false;
        bike->gearbox.NeutralGear = false;  // reverse
    }
    ASSERT_EQ(bike->gearbox.currentGear, 0);
    hold(-1);
    run(c.reverseFirst);
    hold(0);

    const float start = forwardSpeed();
    float slowest = start;
    bike->isboost = true;
    run(3, [&] { slowest = std::min(slowest, forwardSpeed()); });

    EXPECT_GE(slowest, std::min(start, 0.0f) - 0.05f) << c.what << ": driven backwards";
    if (c.pullsAway) {
        EXPECT_GT(forwardSpeed(), 5) << c.what << ": not pulled away";
    }
    EXPECT_EQ(bike->gearbox.currentGear, c.gearAfter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BikeBoostTest,
    ::testing::Values(BoostCase{"standing, automatic gearbox in reverse", false, 0, true, 1},
                      BoostCase{"standing, manual gearbox in reverse", true, 0, true, 0},
                      // Too fast for the gearbox to leave reverse: the boost only stops pushing.
                      BoostCase{"rolling backwards, automatic gearbox in reverse", false, 3, false,
                                0}));

}  // namespace
