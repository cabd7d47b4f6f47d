// The test track's speed readout: the bike's speed in kilometres per hour, with its unit.
#include <cmath>

#include "engine/ui/text.h"
#include "game/bike/bike_camera.h"
#include "game/state/world_scale.h"
#include "tests/support/ride_test.h"

namespace {

struct ReadoutCase {
    float unitsPerSecond;
    const char* text;
};

class SpeedReadoutTest : public RideTest, public ::testing::WithParamInterface<ReadoutCase> {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        eng::GameObject* camera = eng::GameObject::find("Main Camera");
        ASSERT_TRUE(camera);
        hud = camera->getComponent<BikeCamera>();
        ASSERT_TRUE(hud);
        run(0.1f);  // the camera has found the bike
    }
    BikeCamera* hud = nullptr;
};

// At 4 units to the metre, 100 units per second are 25 m/s, 90 km/h.
static_assert(WorldScale::UnitsPerMetre == 4, "the readouts below are worked out at 4 per metre");

TEST_P(SpeedReadoutTest, ShowsWholeKilometresPerHour) {
    bike->speed = GetParam().unitsPerSecond;
    hud->ShowBikeUI();
    EXPECT_EQ(hud->BikeUI.speedText->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedReadoutTest,
                         ::testing::Values(ReadoutCase{0, "0 km/h"}, ReadoutCase{87.9f, "79 km/h"},
                                           ReadoutCase{100, "90 km/h"},
                                           ReadoutCase{220, "198 km/h"},
                                           ReadoutCase{NAN, "0 km/h"}));

}  // namespace
