// An hour on the test track with random input: what a long session with nobody at the controls
// must not do to the bike or to the game's memory.
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>

#include "game/bike/world_bounds.h"
#include "tests/support/ride_test.h"

namespace {

using eng::Vector3;

constexpr int kFramesPerMinute = static_cast<int>(60 / RideFixture::kFrame);
/// Longest a bike may lie tipped over before it is back on its wheels, seconds.
constexpr float kLongestTippedOver = 10;
/// Growth of the resident memory allowed from the tenth minute to the last.
constexpr long kMemoryMargin = 1 << 20;

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(RideTest, AnHourOfRandomInputKeepsTheBikeInTheWorldOnItsWheelsAndTheMemoryFlat) {
    eng::GameObject* object = eng::GameObject::find("WorldBounds");
    ASSERT_TRUE(object);
    auto* bounds = object->getComponent<WorldBounds>();
    ASSERT_TRUE(bounds);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> axis(-1, 1);
    std::bernoulli_distribution sometimes(0.15);
    float tippedOver = 0, longestTippedOver = 0;
    long residentAtTenMinutes = 0;
    int faults = 0;
    for (int frame = 1; frame <= 60 * kFramesPerMinute && faults < 5; ++frame) {
        if (frame % 30 == 1) {
            hold(axis(random), axis(random), sometimes(random));
            controls().setKey(eng::Key::LeftShift, sometimes(random));
            bike->isboost = sometimes(random);
        }
        engine.runFrame(kFrame);
        const Vector3 p = bikeTransform().position();
        const eng::Quaternion q = bikeTransform().rotation();
        if (!finite(p) || !finite(body->velocity()) || !finite(body->angularVelocity()) ||
            !std::isfinite(q.x + q.y + q.z + q.w) || !std::isfinite(bike->drivetrain.motorRPM)) {
            ++faults;
            ADD_FAILURE() << "not finite at frame " << frame;
        }
        if (!bounds->contains(p)) {
            ++faults;
            ADD_FAILURE() << "out of the world at frame " << frame << ": " << p.x << " " << p.y
                          << " " << p.z;
        }
        // Tipped over: more than 60 degrees from upright, about any axis.
        tippedOver = bikeTransform().up().y < 0.5f ? tippedOver + kFrame : 0;
        longestTippedOver = std::max(longestTippedOver, tippedOver);
        if (frame == 10 * kFramesPerMinute) residentAtTenMinutes = residentBytes();
    }
    EXPECT_LE(longestTippedOver, kLongestTippedOver);
    EXPECT_LT(residentBytes() - residentAtTenMinutes, kMemoryMargin)
        << "resident memory at 10 min: " << residentAtTenMinutes / 1024 << " KiB";
}

}  // namespace
