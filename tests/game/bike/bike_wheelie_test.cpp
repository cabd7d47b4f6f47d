// A wheelie on the test track: the visual body pitches up, and the front wheel goes with it.
#include <algorithm>
#include <cmath>

#include "tests/support/ride_test.h"

namespace {

using eng::Vector3;

class BikeWheelieTest : public RideTest {
  protected:
    /// The front wheel's centre in the frame of the handlebar, which carries the fork.
    Vector3 frontWheelOnFork() {
        return bike->bikeSetting.bikeSteer->inverseTransformPoint(
            bike->wheels[0].wheel->position());
    }
    /// Height of the front tyre's lowest point above the street (the street's top is y = 0).
    float frontTyreClearance() {
        return bike->wheels[0].wheel->position().y - bike->bikeWheels.setting.Radius;
    }
};

TEST_F(BikeWheelieTest, TheFrontWheelRisesWithTheForkAndStaysOnIt) {
    hold(1);
    // The power shift needs a speed above 50 in second gear or higher.
    ASSERT_GT(runUntil(8, [&] { return bike->speed > 70 && bike->gearbox.currentGear >= 2; }), 0);
    const Vector3 rest = frontWheelOnFork();
    const float travel = bike->bikeWheels.setting.Distance;

    controls().setKey(eng::Key::LeftShift, true);
    float across = 0, along = 0;
    float lifted = runUntil(4, [&] {
        Vector3 onFork = frontWheelOnFork();
        across = std::max({across, std::fabs(onFork.x - rest.x), std::fabs(onFork.z - rest.z)});
        along = std::max(along, std::fabs(onFork.y - rest.y));
        return bike->attitude.Wheelie > 20;
    });

    ASSERT_GT(lifted, 0) << "no wheelie; wheelie angle " << bike->attitude.Wheelie;
    EXPECT_LT(across, 0.01f) << "the wheel moves away from the fork";
    EXPECT_LE(along, 2 * travel + 1e-3f) << "the wheel moves along the fork beyond its travel";
    EXPECT_GT(frontTyreClearance(), 0.5f) << "the front wheel stays on or in the road";
}

}  // namespace
