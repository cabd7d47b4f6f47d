// The bike's drivetrain, brake, power-shift, engine-sound and attitude rules, case by case.
#include <gtest/gtest.h>

#include <vector>

#include "game/bike/bike_attitude.h"
#include "game/bike/bike_brakes.h"
#include "game/bike/bike_drivetrain.h"
#include "game/bike/bike_engine_sound.h"
#include "game/bike/bike_gearbox.h"
#include "game/bike/bike_power_shift.h"

namespace {

// One factor per 250 rpm, 22 in all. The peak of 1.0 is at indices 7 and 8, that is from 1750 up
// to 2250 rpm.
const std::vector<float> kEfficiency{0.6f,  0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f,
                                     1.0f,  0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                     0.36f, 0.33f, 0.3f, 0.2f,  0.1f, 0.05f};

// Gear 0 is reverse, and a negative accel is the rider pulling back.
struct GearRuleCase {
    int gear;
    float accel, speed, rpm;
    bool brake;
    GearAction expected;
};

// The order of the rules matters: the first whose condition fits decides, even when its answer is
// None. In gear 0 with throttle at speed 5, 9000 rpm would satisfy the up-shift rule, but the rule
// for gear 0 has already matched.
TEST(BikeGearRules, FirstMatchingRuleWins) {
    const GearRuleCase cases[] = {
        {0, 1, 0, 0, false, GearAction::Up},  // throttle from rest engages 1st
        {0, 1, 4.9f, 0, false, GearAction::Up},
        {0, 1, 5, 9000, false, GearAction::None},   // rule 1 matches and does nothing
        {0, -1, 0, 0, false, GearAction::None},     // reverse stays reverse
        {1, -1, 0.5f, 0, false, GearAction::Down},  // back into reverse from rest
        {1, -1, 1, 0, false, GearAction::None},     // rolling: rule 2 blocks the others
        {1, 1, 11, 4001, false, GearAction::Up},
        {1, 1, 11, 4001, true, GearAction::None},   // no up-shift on the hand brake
        {1, 1, 10, 4001, false, GearAction::None},  // needs more than speed 10
        {2, 0, 30, 5000, false, GearAction::None},  // needs throttle
        {2, 0, 30, 1499, false, GearAction::Down},
        {1, 0, 30, 1000, false, GearAction::None},  // never below 1st by RPM
        {3, 1, 30, 1499, false, GearAction::Down},
    };
    for (const auto& c : cases) {
        // 4000 and 1500 are the up-shift and down-shift limits, and the cases sit one rpm beyond
        // them. Gear 1 at speed 11 and 4001 rpm goes up; gear 3 at 1499 rpm goes down even with
        // the throttle open.
        EXPECT_EQ(BikeDrivetrain::automaticGearAction(c.gear, c.accel, c.speed, c.rpm, c.brake,
                                                      4000, 1500),
                  c.expected)
            << "gear " << c.gear << " accel " << c.accel << " speed " << c.speed << " rpm "
            << c.rpm;
    }
}

// shiftDelay is a point in time, the moment from which the next change is accepted, while
// shiftTime is a length. An up-shift at 0.02 sets the delay to 1.02, so calls at 1.0 are refused
// and the one at exactly 1.02 goes through. A down-shift blocks for only 0.1 seconds: 1.02 + 0.1 =
// 1.12.
TEST(BikeGearbox, AutomaticStartsInReverseAndBlocksForOneSecondAfterUpShift) {
    GearboxState s{0, false, 0, 0};
    EXPECT_TRUE(BikeGearbox::shiftUp(s, 6, true, 0.02f));
    EXPECT_EQ(s.currentGear, 1);
    EXPECT_FLOAT_EQ(s.shiftDelay, 1.02f);
    EXPECT_FLOAT_EQ(s.shiftTime, 1.0f);
    EXPECT_FALSE(BikeGearbox::shiftUp(s, 6, true, 1.0f));
    EXPECT_FALSE(BikeGearbox::shiftDown(s, true, 1.0f));
    EXPECT_EQ(s.currentGear, 1);
    EXPECT_TRUE(BikeGearbox::shiftDown(s, true, 1.02f));
    EXPECT_EQ(s.currentGear, 0);
    EXPECT_FLOAT_EQ(s.shiftTime, 2.0f);
    EXPECT_FLOAT_EQ(s.shiftDelay, 1.12f);
    // Time 5 is well past the delay of 1.12, so the refusal comes from the gear and not from the
    // block.
    EXPECT_FALSE(BikeGearbox::shiftDown(s, true, 5)) << "nothing below reverse";
}

// Neutral and reverse share currentGear 0 and differ only in NeutralGear, so both fields have to
// be checked after each change.
TEST(BikeGearbox, ManualRunsReverseNeutralFirstAndBack) {
    GearboxState s{0, true, 0, 0};
    float now = 0;
    // Each call moves the clock on by 2 seconds, beyond the one-second block, so a refused change
    // can only mean the end of the sequence.
    auto up = [&] { return BikeGearbox::shiftUp(s, 6, false, now += 2); };
    auto down = [&] { return BikeGearbox::shiftDown(s, false, now += 2); };
    EXPECT_TRUE(up());
    EXPECT_EQ(s.currentGear, 1);
    EXPECT_FALSE(s.NeutralGear);
    EXPECT_TRUE(down());
    EXPECT_EQ(s.currentGear, 0);
    EXPECT_TRUE(s.NeutralGear) << "1st -> neutral";
    EXPECT_TRUE(down());
    EXPECT_EQ(s.currentGear, 0);
    EXPECT_FALSE(s.NeutralGear) << "neutral -> reverse";
    EXPECT_FALSE(down()) << "reverse is the bottom";
    EXPECT_TRUE(up());
    EXPECT_TRUE(s.NeutralGear) << "reverse -> neutral";
    EXPECT_EQ(s.currentGear, 0);
}

TEST(BikeGearbox, TopGearIsTheTop) {
    // With 6 gears the indices run from 0 to 5, so this state is already in the highest one.
    GearboxState s{5, false, 0, 0};
    EXPECT_FALSE(BikeGearbox::shiftUp(s, 6, true, 10));
    EXPECT_EQ(s.currentGear, 5);
    EXPECT_FLOAT_EQ(s.shiftTime, 0) << "no sound hold without a change";
}

struct ReverseCase {
    float accel, speed;
    int gear;
    bool backwardBefore;
    float expectedAccel;
    bool expectedBackward;
};

// The backward flag remembers that reversing began from rest. It is set near standstill in gear 0,
// keeps the mapping going at speed 50, survives at speed 100 although the throttle is then passed
// through unchanged, and is cleared in a forward gear. Speed 50 therefore gives two results,
// depending on the flag before the call.
TEST(BikeReverseMapping, PullingBackInReverseBecomesASmallThrottle) {
    const ReverseCase cases[] = {
        {-1, 0.5f, 0, false, 1.0f / 75, true},  // from rest in reverse
        {-1, 50, 0, true, 1.0f / 75, true},     // keeps going while below 100
        {-1, 100, 0, true, -1, true},           // at 100 and above: unchanged
        {-1, 50, 0, false, -1, false},          // rolling into reverse gear: no mapping
        {-1, 0.5f, 1, false, -1, false},        // forward gear: state cleared
        {1, 3, 1, true, 1, false},
    };
    for (const auto& c : cases) {
        // The function reads and rewrites the flag through its last argument, so each case works
        // on its own copy.
        bool backward = c.backwardBefore;
        float accel = BikeDrivetrain::reverseThrottle(c.accel, c.speed, c.gear, -10, backward);
        EXPECT_FLOAT_EQ(accel, c.expectedAccel) << "speed " << c.speed << " gear " << c.gear;
        EXPECT_EQ(backward, c.expectedBackward) << "speed " << c.speed << " gear " << c.gear;
    }
}

// Each call keeps 90 % of the old value and adds 10 % of 5500 times the throttle: 1000 with
// throttle -1 gives 900 - 550 = 350.
TEST(BikeEngineModel, TargetRpmFollowsTheThrottleByTenPercent) {
    EXPECT_FLOAT_EQ(BikeDrivetrain::targetRPM(0, 1), 550);
    EXPECT_FLOAT_EQ(BikeDrivetrain::targetRPM(1000, 0), 900);
    EXPECT_FLOAT_EQ(BikeDrivetrain::targetRPM(1000, -1), 350);
}

// With the first flag set, the 700 is returned as it is. With the second flag set and a third
// argument of 1, it is scaled: 0.5 * 700 = 350. The remaining cases fall back to the last
// argument, 300. The average of no samples is 0 rather than a division by zero.
TEST(BikeEngineModel, RpmSamplesAndAverage) {
    EXPECT_FLOAT_EQ(BikeDrivetrain::rpmSample(true, false, 0, 0.5f, 700, 300), 700);
    EXPECT_FLOAT_EQ(BikeDrivetrain::rpmSample(false, true, 1, 0.5f, 700, 300), 350);
    EXPECT_FLOAT_EQ(BikeDrivetrain::rpmSample(false, true, 2, 0.5f, 700, 300), 300);
    EXPECT_FLOAT_EQ(BikeDrivetrain::rpmSample(false, false, 1, 1, 700, 300), 300);
    EXPECT_FLOAT_EQ(BikeDrivetrain::averageSample(600, 2), 300);
    EXPECT_FLOAT_EQ(BikeDrivetrain::averageSample(600, 1), 600);
    EXPECT_FLOAT_EQ(BikeDrivetrain::averageSample(0, 0), 0);
}

// The limit is checked on the blended value, and the ratio counts by magnitude, so reverse with
// -10 raises the revs like a forward gear. Going over 5500 drops the result to 5200, not to the
// threshold.
TEST(BikeEngineModel, LimiterCutsToExactly5200) {
    // 0.95 * 5400 + 0.05 * |700 * 9| = 5445: not limited.
    EXPECT_FLOAT_EQ(BikeDrivetrain::engineRPM(5400, 700, 9), 5445);
    // 0.95 * 5500 + 0.05 * |1000 * -10| = 5725: limited.
    EXPECT_FLOAT_EQ(BikeDrivetrain::engineRPM(5500, 1000, -10), 5200);
    EXPECT_FLOAT_EQ(BikeDrivetrain::limitRPM(5500), 5500) << "exactly 5500 stays";
    EXPECT_FLOAT_EQ(BikeDrivetrain::limitRPM(5500.5f), 5200);
}

// The band is the rpm divided by 250, rounded down and held within the 22 entries: 5249 gives 20,
// 5500 would give 22 but is held at 21, and negative rpm uses band 0. Without that hold the table
// would be read out of bounds.
TEST(BikeEngineModel, EfficiencyBands) {
    const struct {
        float rpm;
        int band;
    } cases[] = {{0, 0},     {249, 0},   {250, 1},   {1999, 7}, {5249, 20},
                 {5499, 21}, {5500, 21}, {9000, 21}, {-300, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BikeDrivetrain::efficiencyBand(c.rpm, 250, 22), c.band) << c.rpm;
    // Torque is ratio times engine torque times the band's factor. 5499 rpm falls in band 21, so 9
    // * 120 * 0.05 = 54; the negative reverse ratio carries its sign into the result.
    EXPECT_FLOAT_EQ(BikeDrivetrain::driveTorque(9, 120, 5499, kEfficiency, 250), 9 * 120 * 0.05f);
    EXPECT_FLOAT_EQ(BikeDrivetrain::driveTorque(9, 120, 2000, kEfficiency, 250), 9 * 120 * 1.0f);
    EXPECT_FLOAT_EQ(BikeDrivetrain::driveTorque(-10, 100, 0, kEfficiency, 250), -10 * 100 * 0.6f);
}

// In the base case the new torque is 90 % of the previous one plus the step's torque: 0.9 * 1000 +
// 500 = 1400. The cases that cut must drop to 0 at once instead of fading, and only the speed
// limits also ask for the brake.
TEST(BikeEngineModel, DriveWheelTorqueBuildsCutsAndBrakesOverTheLimit) {
    BikeDrivetrain::DriveInput base;
    base.wheelRpm = 100;
    base.wantedRPM = 5000;
    base.accel = 1;
    base.speed = 20;
    base.currentGear = 1;
    base.previousMotorTorque = 1000;
    base.torque = 500;

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each edits a
        // fresh copy of the base input. Wheel rpm -5001 shows that the comparison with 5000 uses
        // the magnitude.
        void (*change)(BikeDrivetrain::DriveInput&);
        float motor;
        bool braked;
    };
    const Case cases[] = {
        {"builds up", [](BikeDrivetrain::DriveInput&) {}, 1400, false},
        {"wheel faster than wanted", [](BikeDrivetrain::DriveInput& i) { i.wheelRpm = -5001; }, 0,
         false},
        {"hand brake", [](BikeDrivetrain::DriveInput& i) { i.brake = true; }, 0, false},
        {"no throttle", [](BikeDrivetrain::DriveInput& i) { i.accel = 0; }, 0, false},
        {"neutral", [](BikeDrivetrain::DriveInput& i) { i.neutralGear = true; }, 0, false},
        {"forward limit", [](BikeDrivetrain::DriveInput& i) { i.speed = 220; }, 0, true},
        {"reverse under its limit",
         [](BikeDrivetrain::DriveInput& i) {
             i.currentGear = 0;
             i.speed = 59;
         },
         1400, false},
        {"reverse limit",
         [](BikeDrivetrain::DriveInput& i) {
             i.currentGear = 0;
             i.speed = 60;
         },
         0, true},
    };
    for (const auto& c : cases) {
        BikeDrivetrain::DriveInput in = base;
        c.change(in);
        BikeDrivetrain::WheelDrive out = BikeDrivetrain::driveWheel(in);
        EXPECT_FLOAT_EQ(out.motorTorque, c.motor) << c.what;
        EXPECT_EQ(out.setBrake, c.braked) << c.what;
        // brakeTorque is checked only when setBrake is true; for the other cases the test leaves
        // its value open.
        if (c.braked) {
            EXPECT_FLOAT_EQ(out.brakeTorque, 2000) << c.what;
        }
    }
}

// Feeding the output back settles where x = 0.9 * x + 100, so x = 1000. The distance to it shrinks
// by a tenth per step, and after 200 steps next to nothing of the starting value is left.
TEST(BikeEngineModel, MotorTorqueTendsToTenTimesThePerStepTorque) {
    BikeDrivetrain::DriveInput in;
    in.wantedRPM = 5000;
    in.accel = 1;
    in.speed = 10;
    in.currentGear = 1;
    in.torque = 100;
    for (int step = 0; step < 200; ++step)
        in.previousMotorTorque = BikeDrivetrain::driveWheel(in).motorTorque;
    EXPECT_NEAR(in.previousMotorTorque, 1000, 0.01);
}

// Above 30 the full angle is divided by speed / 30: at 60 it is 30 / 2 = 15, at 90 it is 10. It
// reaches 1 degree at 900 and shrinks no further.
TEST(BikeSteering, FullBelowThirtyAndShrinkingAbove) {
    const struct {
        float speed, angle;
    } cases[] = {{0, 30}, {15, 30}, {30, 30}, {60, 15}, {90, 10}, {900, 1}, {5000, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BikeDrivetrain::steerAngle(1, 30, c.speed, 30), c.angle) << c.speed;
    EXPECT_FLOAT_EQ(BikeDrivetrain::steerAngle(-0.5f, 30, 15, 30), -15);
    EXPECT_FLOAT_EQ(BikeDrivetrain::steerAngle(1, 0, 15, 30), 0) << "rear wheel";
}

// Both ends of the middle band are exclusive: 10.1 and 44 give 1.015, while exactly 10 and exactly
// 45 give 0. A factor of 0 also holds for every faster case in the table.
TEST(BikeBoost, FactorsBySpeed) {
    const struct {
        float speed, factor;
    } cases[] = {{0, 1.05f},   {9.9f, 1.05f}, {10, 0}, {10.1f, 1.015f},
                 {44, 1.015f}, {45, 0},       {50, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(BikeDrivetrain::boostFactor(c.speed), c.factor);
}

// The hand brake acts on the rear wheel whatever the throttle; the front wheel keeps its state
// unless the rider also pulls back. Without the hand brake, any negative throttle brakes both
// wheels and anything else lets them roll.
TEST(BikeBrakeRules, ModeByBrakeThrottleAndWheel) {
    const struct {
        bool brake;
        float accel;
        bool front;
        BrakeMode mode;
    } cases[] = {
        {true, 0, true, BrakeMode::Keep},       {true, 1, true, BrakeMode::Keep},
        {true, -1, true, BrakeMode::Braking},   {true, 0, false, BrakeMode::Braking},
        {true, 1, false, BrakeMode::Braking},   {false, -0.1f, true, BrakeMode::Braking},
        {false, -1, false, BrakeMode::Braking}, {false, 0, true, BrakeMode::Rolling},
        {false, 1, false, BrakeMode::Rolling},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BikeBrakes::mode(c.brake, c.accel, c.front), c.mode)
            << c.brake << " " << c.accel << " " << c.front;
}

// Without throttle the slip drifts towards 1 from either side: rolling moves it by 2 %, so 0
// becomes 0.02 and 3 becomes 3 - 0.04 = 2.96. The braking torque is twenty times its input, 8000 *
// 20 = 160000.
TEST(BikeBrakeRules, SlipTorqueAndStiffness) {
    EXPECT_FLOAT_EQ(BikeBrakes::brakingSlip(1, 1, 3, 20), 1.02f) << "throttle: towards 3 by 1 %";
    EXPECT_FLOAT_EQ(BikeBrakes::brakingSlip(2, 0, 3, 20), 1.998f) << "moving: back by 0.2 %";
    EXPECT_FLOAT_EQ(BikeBrakes::brakingSlip(2, -1, 3, 0.5f), 1.98f) << "stopped: back by 2 %";
    EXPECT_FLOAT_EQ(BikeBrakes::rollingSlip(0), 0.02f);
    EXPECT_FLOAT_EQ(BikeBrakes::rollingSlip(3), 2.96f);
    EXPECT_FLOAT_EQ(BikeBrakes::rollingBrakeTorque(0), 3000);
    EXPECT_FLOAT_EQ(BikeBrakes::rollingBrakeTorque(0.3f), 0);
    EXPECT_FLOAT_EQ(BikeBrakes::brakingTorque(8000), 160000);
    EXPECT_FLOAT_EQ(BikeBrakes::rearStiffness(1, 3), 1.0f / 3);
    EXPECT_FLOAT_EQ(BikeBrakes::rearStiffness(1, 0), 1) << "no division by zero";
}

// Gear 2 is the lowest that works and the speed must exceed 50, so exactly 50 fails. Each case
// starts from a full, unlocked gauge, leaving gear and speed as the only reasons to refuse.
TEST(BikePowerShiftGauge, StartsOnlyInGearTwoAboveFifty) {
    const struct {
        int gear;
        float speed;
        bool runs;
    } cases[] = {{2, 51, true}, {2, 50, false}, {1, 100, false}, {5, 100, true}};
    for (const auto& c : cases) {
        PowerShiftState s{false, true, 100};
        EXPECT_EQ(BikePowerShift::step(s, true, c.gear, c.speed, 0.02f), c.runs)
            << c.gear << " " << c.speed;
        EXPECT_EQ(s.shifting, c.runs);
    }
}

// The rates in the name are per second with two calls per physics step. One call of 0.02 therefore
// drains 0.2, and 100 calls take the gauge from 100 to 80; refilling adds 0.1 per call.
TEST(BikePowerShiftGauge, DrainsAtTwentyRefillsAtTenAndLocksWhenEmpty) {
    PowerShiftState s{false, true, 100};
    const float dt = 0.02f;
    // One second of physics steps, two calls per step.
    for (int i = 0; i < 100; ++i) BikePowerShift::step(s, true, 3, 80, dt);
    EXPECT_NEAR(s.powerShift, 80, 1e-3);
    // From 80 about 400 calls empty the gauge. The cap of 1000 only keeps a gauge that never locks
    // from hanging the test.
    for (int i = 0; i < 1000 && s.shifmotor; ++i) BikePowerShift::step(s, true, 3, 80, dt);
    EXPECT_FALSE(s.shifmotor);
    EXPECT_FLOAT_EQ(s.powerShift, 0);
    EXPECT_FALSE(BikePowerShift::step(s, true, 3, 80, dt)) << "locked while empty";
    // Refill: 10 per second, available again once above 20.
    int calls = 0;
    while (!s.shifmotor && calls < 10000) {
        BikePowerShift::step(s, false, 3, 80, dt);
        ++calls;
    }
    EXPECT_GT(s.powerShift, 20);
    // Starting from 0 at 0.1 per call, the first value above 20 comes after about 201 calls, and
    // 201 * 0.02 * 5 = 20.1. The tolerance covers a call or two of rounding.
    EXPECT_NEAR(calls * dt * 5, 20.1, 0.2);
    EXPECT_FLOAT_EQ(BikePowerShift::exhaustTarget(s), 0);
}

// Between the two rpm marks the pitch rises by 1 from 1.2, and the result is held between 1 and
// 10. At 0 rpm the line gives 1.2 - 700 / 3300 = 0.99, raised to 1; at 100000 it gives about 31,
// cut to 10.
TEST(BikeEngineSound, PitchRange) {
    EXPECT_FLOAT_EQ(BikeEngineSound::pitch(0, 700, 4000), 1);
    EXPECT_FLOAT_EQ(BikeEngineSound::pitch(700, 700, 4000), 1.2f);
    EXPECT_FLOAT_EQ(BikeEngineSound::pitch(4000, 700, 4000), 2.2f);
    EXPECT_FLOAT_EQ(BikeEngineSound::pitch(100000, 700, 4000), 10);
}

// Pitch 1 or gear 0 selects the idle mix and leaves the pitch unset. Otherwise the revs count as
// rising when pitchDelay is below the pitch or the throttle is open, but a running shiftTime
// overrides both and gives the same mix as falling revs. The first volume then moves a tenth of
// the way to 0.25 - pitch: 0.5 - 0.225 = 0.275.
TEST(BikeEngineSound, VolumesByState) {
    const EngineVolumes start{0.5f, 0.5f, 0.5f};
    struct Case {
        const char* what;
        float pitch, pitchDelay, accel, shiftTime;
        int gear;
        EngineVolumes expected;
        bool setPitch;
    };
    const Case cases[] = {
        {"idle pitch", 1, 0, 1, 0, 2, {0.25f, 0.25f, 0.45f}, false},
        {"reverse gear", 2, 0, 1, 0, 0, {0.25f, 0.25f, 0.45f}, false},
        {"revving", 2, 1.5f, 0, 0, 2, {0.5f + (0.25f - 2 - 0.5f) * 0.1f, 0.4f, 0.45f}, true},
        {"throttle", 2, 3, 1, 0, 2, {0.5f + (0.25f - 2 - 0.5f) * 0.1f, 0.4f, 0.45f}, true},
        {"gear change hold",
         2,
         1.5f,
         1,
         0.5f,
         2,
         {0.5f + (0.25f - 2 - 0.5f) * 0.1f, 0.45f, 0.4f},
         true},
        {"falling revs", 2, 3, 0, 0, 2, {0.5f + (0.25f - 2 - 0.5f) * 0.1f, 0.45f, 0.4f}, true},
    };
    for (const auto& c : cases) {
        auto mix = BikeEngineSound::mix(start, c.pitch, c.pitchDelay, c.accel, c.shiftTime, c.gear);
        EXPECT_FLOAT_EQ(mix.volumes.idle, c.expected.idle) << c.what;
        EXPECT_FLOAT_EQ(mix.volumes.low, c.expected.low) << c.what;
        EXPECT_FLOAT_EQ(mix.volumes.high, c.expected.high) << c.what;
        EXPECT_EQ(mix.setPitch, c.setPitch) << c.what;
    }
}

// The target is -30 * 1.5 = -45, scaled by speed / 90 up to 1, so speed 45 gives -22.5. A step of
// 0.02 covers a tenth of the way, -4.5; the handlebar covers a fifth of its 30 degrees, -6.
TEST(BikeAttitudeRules, LeanGrowsWithSpeedUpToNinety) {
    // With dt large enough for t = 1 the lean reaches its target in one frame.
    EXPECT_FLOAT_EQ(BikeAttitude::lean(0, -30, 1.5f, 0, 1), 0);
    EXPECT_FLOAT_EQ(BikeAttitude::lean(0, -30, 1.5f, 45, 1), -22.5f);
    EXPECT_FLOAT_EQ(BikeAttitude::lean(0, -30, 1.5f, 90, 1), -45);
    EXPECT_FLOAT_EQ(BikeAttitude::lean(0, -30, 1.5f, 200, 1), -45);
    EXPECT_FLOAT_EQ(BikeAttitude::lean(0, -30, 1.5f, 90, 0.02f), -45 * 0.1f);
    EXPECT_FLOAT_EQ(BikeAttitude::handlebar(0, 1, 30, 0.02f), -6);
}

// Roll is read from 0 to 360, so 300 means 60 degrees to the other side. Tipped over is strictly
// between 60 and 300; the half turn applies only strictly between 90 and 270, so at 80 the bike is
// tipped but not flipped.
TEST(BikeAttitudeRules, FlipAndTippedOver) {
    const struct {
        float z;
        float flip;
        bool tipped;
    } cases[] = {{0, 0, false},     {60, 0, false},   {60.5f, 0, true}, {80, 0, true},
                 {90, 0, true},     {100, 180, true}, {269, 180, true}, {270, 0, true},
                 {299.9f, 0, true}, {300, 0, false},  {359, 0, false}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(BikeAttitude::flipRotate(c.z), c.flip) << c.z;
        EXPECT_EQ(BikeAttitude::tippedOver(c.z), c.tipped) << c.z;
    }
}

// The lift rate falls as speed rises: 15 degrees per second at 100 and 25 at 60, both 1500 /
// speed. On the way down the result stops at 0, as 5 - 7.8 would be negative.
TEST(BikeAttitudeRules, WheelieRatesAndClamp) {
    const float dt = 0.1f;
    EXPECT_FLOAT_EQ(BikeAttitude::wheelie(0, true, 100, 30, 40, dt), 1.5f) << "15 deg/s at 100";
    EXPECT_FLOAT_EQ(BikeAttitude::wheelie(0, true, 60, 30, 40, dt), 2.5f) << "25 deg/s at 60";
    EXPECT_FLOAT_EQ(BikeAttitude::wheelie(20, false, 60, 30, 40, dt), 12.2f) << "78 deg/s down";
    EXPECT_FLOAT_EQ(BikeAttitude::wheelie(5, false, 60, 30, 40, dt), 0);
    // The limit of 40 applies to the incoming angle, before the step is added. 39.5 passes and
    // becomes 41; 41 is first cut to 40 and becomes 41.5. The angle can thus stand above the limit
    // by one step but does not keep growing.
    EXPECT_FLOAT_EQ(BikeAttitude::wheelie(39.5f, true, 100, 30, 40, dt), 41) << "clamp first";
    EXPECT_FLOAT_EQ(BikeAttitude::wheelie(41, true, 100, 30, 40, dt), 41.5f) << "then +1.5";
}

}  // namespace
