// Full throttle on the test track: the speeds the bike's rules are written for come within reach,
// and the sea wall across the street's end stops the bike short of the lake.
#include <algorithm>
#include <iterator>

#include "engine/physics/box_collider.h"
#include "game/bike/bike_animation.h"
#include "tests/support/ride_test.h"

namespace {

/// The street is clear of the ramp, the stars and the dirt this far to the side of its centre.
constexpr float kClearLaneX = 100;
/// The body leans fully into a turn from this speed on.
constexpr float kFullLeanSpeed = 90;

/// Counts the bike's colliders entering its object's trigger.
class PlayerEnters : public eng::Component {
  public:
    int count = 0;
    void onTriggerEnter(eng::Collider& other) override {
        if (other.compareTag("Player")) ++count;
    }
};

class FullSpeedRideTest : public RideTest {
  protected:
    void SetUp() override {
        RideTest::SetUp();
        eng::GameObject* wall = eng::GameObject::find("StreetEnd");
        ASSERT_TRUE(wall) << "no sea wall across the street";
        auto* box = wall->getComponent<eng::BoxCollider>();
        ASSERT_TRUE(box);
        wallFace = wall->transform().position().z - box->size().z / 2;
        rider = bike->getComponent<BikeAnimation>();
        ASSERT_TRUE(rider);
    }
    float z() { return bikeTransform().position().z; }

    float wallFace = 0;
    BikeAnimation* rider = nullptr;
};

TEST_F(FullSpeedRideTest, AStraightAtFullThrottleReachesFullLeanSpeedLongBeforeTheStreetEnds) {
    place({kClearLaneX, 2.8f, 0});
    hold(1);
    float reached = runUntil(6, [&] { return bike->speed >= kFullLeanSpeed; });
    EXPECT_GT(reached, 0) << "speed after 6 s: " << bike->speed;
    EXPECT_LT(z(), wallFace / 2);
}

TEST_F(FullSpeedRideTest, FullThrottleDownTheStreetEndsStoppedByTheSeaWall) {
    eng::GameObject* water = eng::GameObject::find("Water");
    ASSERT_TRUE(water);
    auto& splashes = water->addComponent<PlayerEnters>();
    hold(1);  // down the centre line, over the tabletop
    float farthest = 0;
    run(20, [&] { farthest = std::max(farthest, z()); });
    EXPECT_EQ(splashes.count, 0) << "in the lake";
    EXPECT_LT(farthest, wallFace);
    EXPECT_GT(z(), wallFace - 60) << "stopped at the wall";
    EXPECT_GT(bikeTransform().position().y, 0) << "on the street";
    EXPECT_LT(bike->speed, 2);
}

// The crash probe looks one unit ahead once a frame, while the bike covers three units a
// physics step; whether a hit is seen depends on where the steps fall before the wall. The
// rides start at points spread over one step's travel, and at least half of them must end with
// the rider thrown off.
TEST_F(FullSpeedRideTest, FullSpeedHitsOnTheSeaWallThrowTheRider) {
    const float starts[] = {0, 0.4f, 0.8f, 1.2f, 1.6f, 2, 2.4f, 2.8f};
    int thrown = 0;
    for (float start : starts) {
        endCrash();
        place({kClearLaneX, 2.8f, start});
        hold(0);
        run(2);  // the automatic gearbox back in first
        hold(1);
        float impactSpeed = 0;
        bool riderOff = false;
        runUntil(20, [&] {
            if (!bike->crash) impactSpeed = std::max(impactSpeed, bike->speed);
            riderOff = bike->crash && !rider->player->parent();
            return riderOff || (z() > wallFace - 20 && body->velocity().magnitude() < 1);
        });
        EXPECT_GT(impactSpeed, BikeAnimation::kCrashSpeed) << "start " << start;
        thrown += riderOff;
    }
    EXPECT_GE(thrown, static_cast<int>(std::size(starts)) / 2)
        << "of " << std::size(starts) << " hits";
}

}  // namespace
