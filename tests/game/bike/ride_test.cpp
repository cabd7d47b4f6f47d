// Rides on the test track: the bike as a player meets it.
#include "tests/support/ride_test.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/physics/collider.h"
#include "game/state/kvx_save_load.h"

namespace {

using eng::Vector3;

/// Signed angle in (-180, 180].
float signedAngle(float degrees) {
    // std::fmod keeps the sign of its first argument, so a starts between -360 and 360 and one
    // correction is enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// Every component is tested, because a NaN may start in one of them.
bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Counts the bike's colliders entering its object's trigger.
class TriggerCount : public eng::Component {
  public:
    int playerEnters = 0;
    void onTriggerEnter(eng::Collider& other) override {
        // A bike with several tagged colliders adds one for each that enters, so a test should ask
        // for at least one and not for an exact number.
        if (other.compareTag("Player")) ++playerEnters;
    }
};

// Frames run until the first physics step is counted, so the gear check does not depend on how
// many frames one step takes.
TEST_F(RideTest, FullThrottleEngagesFirstGearAtOnceAndPassesTwentyWithinFiveSeconds) {
    hold(1);
    EXPECT_EQ(bike->gearbox.currentGear, 0);
    while (steps() < 1) engine.runFrame(kFrame);
    EXPECT_EQ(bike->gearbox.currentGear, 1) << "first step";
    float maxRoll = 0;
    // The condition also samples the roll each time it is evaluated, so maxRoll covers the whole
    // run and not just its end. A result above 0 is read as the moment at which the condition came
    // true.
    float reached = runUntil(5, [&] {
        maxRoll = std::max(maxRoll, std::fabs(roll()));
        return bike->speed >= 20;
    });
    EXPECT_GT(reached, 0) << "speed after 5 s: " << bike->speed;
    EXPECT_LT(maxRoll, 0.01f);
}

TEST_F(RideTest, LettingGoSlowsTheBike) {
    hold(1);
    run(3);
    float before = bike->speed;
    // Enough speed has to be there first, or a drop of 3 could not show that the bike slows.
    ASSERT_GT(before, 15);
    hold(0);
    run(2);
    EXPECT_LT(bike->speed, before - 3);
    EXPECT_GE(bike->speed, 0);
}

// One way of braking. Each case uses a single brake with the other left alone, so one that works
// cannot hide one that does not.
struct BrakeCase {
    const char* what;
    float vertical;
    bool handBrake;
};

class RideBrakeTest : public RideTest, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(RideBrakeTest, BrakingStopsTheBike) {
    const BrakeCase& c = GetParam();
    hold(1);
    run(3);
    ASSERT_GT(bike->speed, 15);
    hold(c.vertical, 0, c.handBrake);
    // Stopped means below 1. The wait is longer than the 6 seconds allowed, so a bike that stops
    // late still reports its time; the check above 0 is needed because a small or negative result
    // would pass the upper limit by itself.
    float stopped = runUntil(8, [&] { return bike->speed < 1; });
    EXPECT_GT(stopped, 0) << c.what << ": still at " << bike->speed;
    EXPECT_LT(stopped, 6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Brakes, RideBrakeTest,
                         ::testing::Values(BrakeCase{"back pedal", -1, false},
                                           BrakeCase{"hand brake", 0, true}));

TEST_F(RideTest, SteeringTurnsTheBikeTowardsTheSide) {
    hold(0.6f);
    run(2);
    hold(0.6f, 1);
    run(2);
    // Signed, so that a turn to the left cannot pass: a yaw read as 350 becomes -10. More than
    // half a turn to the right would read as negative too.
    float yaw = signedAngle(bikeTransform().eulerAngles().y);
    EXPECT_GT(yaw, 30) << "turned right";
    EXPECT_GT(bikeTransform().position().x, 8);
    EXPECT_LT(std::fabs(roll()), 0.01f) << "the body leans, not the rigid body";
    EXPECT_LT(bike->attitude.MotorRotation, -1) << "leaning into the turn";
}

TEST_F(RideTest, JumpsTheRampAndLandsOnItsWheels) {
    hold(1);
    float airborne = 0, topHeight = 0;
    runUntil(14, [&] {
        // Airborne time is a sum over the frames with both wheels up, not the longest single
        // flight. Frames before z = 400 are left out, so that hops earlier on the track do not
        // count.
        if (!anyWheelDown() && bikeTransform().position().z > 400) airborne += kFrame;
        topHeight = std::max(topHeight, bikeTransform().position().y);
        return bikeTransform().position().z > 560;
    });
    EXPECT_GT(airborne, 0.3f) << "a jump, not a roll off the edge";
    EXPECT_GT(topHeight, 14);
    // One more second lets the bike settle before its wheels and angles are judged.
    run(1);
    EXPECT_TRUE(bothWheelsDown());
    EXPECT_LT(std::fabs(signedAngle(bikeTransform().eulerAngles().x)), 10) << "level";
    EXPECT_LT(std::fabs(roll()), 0.5f);
    EXPECT_GT(bike->speed, 15) << "rides on";
}

TEST_F(RideTest, LaidOnItsSideAtLowSpeedItStandsUpAfterTwoSeconds) {
    run(1);
    crash();    // thrown off: nothing else rights the bike
    run(0.1f);  // the last roll correction asked for has been applied
    place({0, 1.6f, 20}, {0, 0, 90});
    // Timed from the moment the bike is laid down. The window from 2 to 2.2 seconds fails both a
    // bike that rises too early and one that is slow to rise.
    float lifted = runUntil(3, [&] { return bikeTransform().position().y > 2.5f; });
    EXPECT_GT(lifted, 2);
    EXPECT_LT(lifted, 2.2f);
    endCrash();
    run(2);
    EXPECT_TRUE(bothWheelsDown());
    EXPECT_LT(std::fabs(roll()), 0.5f);
}

TEST_F(RideTest, RidingThroughAStarAddsThreeHundredCoinsAndSaves) {
    eng::GameObject* star = eng::GameObject::find("Star1");
    ASSERT_TRUE(star);
    hold(1);
    runUntil(6, [&] { return bikeTransform().position().z > 120; });
    EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(SaveData::Instance->Coins, 300);
    // The balance in memory is thrown away first, so the second 300 can only come from what was
    // saved.
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 300);
}

TEST_F(RideTest, PassingACheckpointMakesItTheRespawnPoint) {
    eng::GameObject* checkpoint = eng::GameObject::find("CheckPoint1");
    hold(1);
    runUntil(8, [&] { return bikeTransform().position().z > 200; });
    EXPECT_EQ(bike->ResetPosition.get(), checkpoint);
    EXPECT_FALSE(checkpoint->activeSelf());
}

TEST_F(RideTest, RidingIntoTheWaterFiresTheWaterTrigger) {
    eng::GameObject* water = eng::GameObject::find("Water");
    ASSERT_TRUE(water);
    auto& count = water->addComponent<TriggerCount>();
    // A yaw of 90 degrees points the bike along +x, so full throttle takes it sideways off the
    // street.
    place({360, 2.8f, 880}, {0, 90, 0});  // off the street's side; its end has a wall
    hold(1);
    runUntil(10, [&] { return count.playerEnters > 0; });
    EXPECT_GE(count.playerEnters, 1);
}

TEST_F(RideTest, TenMinutesOfRandomInputNeverGiveANaN) {
    // The fixed seed gives the same input on each run, so a failure can be repeated. The loop ends
    // at the first bad frame, since a NaN would spread to the frames after it.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> axis(-1, 1);
    std::bernoulli_distribution sometimes(0.15);
    const int frames = static_cast<int>(600 / kFrame);
    int bad = 0;
    for (int frame = 0; frame < frames && bad == 0; ++frame) {
        if (frame % 30 == 0) {
            hold(axis(random), axis(random), sometimes(random));
            controls().setKey(eng::Key::LeftShift, sometimes(random));
            bike->isboost = sometimes(random);
        }
        engine.runFrame(kFrame);
        Vector3 p = bikeTransform().position();
        eng::Quaternion q = bikeTransform().rotation();
        // Adding the components checks them together: a NaN or an infinity in any of them leaves
        // the sum not finite.
        if (!finite(p) || !finite(body->velocity()) || !finite(body->angularVelocity()) ||
            !std::isfinite(q.x + q.y + q.z + q.w) ||
            !std::isfinite(bike->drivetrain.motorRPM + bike->brakes.slip)) {
            ++bad;
            ADD_FAILURE() << "not finite at frame " << frame;
        }
        // Off the edge or in the lake: back to the start, as a respawn would.
        if (p.y < -8 || std::fabs(p.x) > 380 || p.z < -140) place({0, 2.8f, 0});
    }
}

// The real executable on the test track with scripted input and a run report.
TEST(RideExecutableTest, HeadlessRideWithScriptedInputMovesThePlayerAlongTheTrack) {
    if (!std::filesystem::exists(TIDEJUMP_BINARY)) GTEST_SKIP() << "tidejump not built";
    eng::TempDirectory dir{"tidejump-ride-exe"};
    // The stream is a temporary that is destroyed at the end of this statement, which closes the
    // file before the program starts to read it. Each script line holds a time in seconds, an axis
    // and its value.
    std::ofstream(dir / "input.txt")
        << "# full throttle, then the brakes\n0 Vertical 1\n4 Vertical -1\n";
    auto report = (dir / "report.json").string();
    std::string command = std::string(TIDEJUMP_BINARY) + " --headless --scene " +
                          TIDEJUMP_SOURCE_DIR + "/content/scenes/test_track.json --seconds 8" +
                          " --input " + (dir / "input.txt").string() + " --data-dir " +
                          dir.path().string() + " --report " + report + " > " +
                          (dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code has to be extracted.
    ASSERT_EQ(WEXITSTATUS(status), 0) << command;
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    auto player = json["player"];
    ASSERT_TRUE(player.is_object()) << json.dump();
    EXPECT_GT(player["position"][2].get<double>(), 160) << json.dump();
    // Index 2 is the roll. It is made signed first, so that 359.9 counts as -0.1 and not as far
    // from level.
    EXPECT_NEAR(signedAngle(player["euler"][2].get<float>()), 0, 0.5) << json.dump();
    EXPECT_EQ(json["errors"], 0) << json.dump();
}

}  // namespace
