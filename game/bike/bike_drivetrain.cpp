/*
 * Works out gear choice, engine RPM, drive torque, steering and boost as plain arithmetic. Nothing
 * is stored here, so the caller carries RPM, torque and the reverse flag from one step to the
 * next. Averaged wheel samples feed the engine RPM, the RPM picks an efficiency band, and the band
 * scales the torque that driveWheel adds to the previous step's.
 */
#include "game/bike/bike_drivetrain.h"

#include <cmath>

#include "engine/math/math_helpers.h"

using eng::math::Clamp;

GearAction BikeDrivetrain::automaticGearAction(int currentGear, float accel, float speed,
                                               float motorRPM, bool brake, float shiftUpRPM,
                                               float shiftDownRPM) {
    if (currentGear == 0 && accel > 0) return speed < 5 ? GearAction::Up : GearAction::None;
    if (currentGear == 1 && accel < 0) return speed < 1 ? GearAction::Down : GearAction::None;
    if (motorRPM > shiftUpRPM && accel > 0 && speed > 10 && !brake) return GearAction::Up;
    // Gear 2 is the lowest gear this rule leaves, so low revs alone cannot drop the bike into
    // reverse.
    if (motorRPM < shiftDownRPM && currentGear >= 2) return GearAction::Down;
    return GearAction::None;
}

float BikeDrivetrain::reverseThrottle(float accel, float speed, int currentGear, float reverseRatio,
                                      bool& backward) {
    // Latched below 1 unit per second and kept while gear 0 stays engaged. Another gear clears it
    // at once, so entering gear 0 at higher speed leaves the throttle unmapped.
    if (speed < 1) backward = true;
    if (currentGear == 0 && backward) {
        // With a ratio of -10 the limit is 100 units per second, and full back throttle of -1
        // becomes about 0.013.
        if (speed < reverseRatio * -10) accel = accel / -75;
    } else {
        backward = false;
    }
    return accel;
}

float BikeDrivetrain::targetRPM(float wantedRPM, float accel) {
    return 0.1f * (5500 * accel) + 0.9f * wantedRPM;
}

float BikeDrivetrain::rpmSample(bool neutralGear, bool brake, int currentGear, float accel,
                                float idleRPM, float wheelRpm) {
    if (neutralGear) return 2 * idleRPM * accel;
    if (brake && currentGear <= 1) return idleRPM * accel;
    return wheelRpm;
}

float BikeDrivetrain::averageSample(float sum, int count) {
    return count > 1 ? sum / static_cast<float>(count) : sum;
}

float BikeDrivetrain::engineRPM(float motorRPM, float averageSample, float gearRatio) {
    // The absolute value keeps the negative reverse ratio from pulling the RPM down: from 2000
    // RPM, a sample of 300 and ratio 9 give 1900 + 135 = 2035.
    return limitRPM(0.95f * motorRPM + 0.05f * std::fabs(averageSample * gearRatio));
}

int BikeDrivetrain::efficiencyBand(float motorRPM, float bandWidth, int bandCount) {
    if (bandCount <= 0) return 0;
    // Non-finite or huge ratios are clamped before the conversion to an integer.
    float band = bandWidth != 0 ? motorRPM / bandWidth : 0;
    // Written as a negation so that NaN also lands in band 0.
    if (!(band >= 0)) return 0;
    if (band >= static_cast<float>(bandCount - 1)) return bandCount - 1;
    return static_cast<int>(band);
}

float BikeDrivetrain::driveTorque(float gearRatio, float curTorque, float motorRPM,
                                  std::span<const float> efficiencyTable, float bandWidth) {
    if (efficiencyTable.empty()) return 0;
    int band = efficiencyBand(motorRPM, bandWidth, static_cast<int>(efficiencyTable.size()));
    return gearRatio * curTorque * efficiencyTable[static_cast<std::size_t>(band)];
}

BikeDrivetrain::WheelDrive BikeDrivetrain::driveWheel(const DriveInput& in) {
    WheelDrive out;
    if (std::fabs(in.wheelRpm) > std::fabs(in.wantedRPM) || in.brake || in.accel == 0 ||
        in.neutralGear) {
        return out;
    }
    bool underLimit = (in.speed < in.limitForwardSpeed && in.currentGear >= 1) ||
                      (in.speed < in.limitBackwardSpeed && in.currentGear == 0);
    if (underLimit) {
        // A constant torque of 100 per step builds up towards 1000, since a tenth of the total is
        // lost each step.
        out.motorTorque = 0.9f * in.previousMotorTorque + in.torque;
    } else {
        out.setBrake = true;
        out.brakeTorque = kOverSpeedBrakeTorque;
    }
    return out;
}

float BikeDrivetrain::steerAngle(float steer, float wheelMaxSteer, float speed,
                                 float maxSteerAngle) {
    // A steering scale below 1 would make the clamp range empty; keep the divisor at least 1.
    float divisor = Clamp(speed / maxSteerAngle, 1.0f, std::fmax(maxSteerAngle, 1.0f));
    if (!std::isfinite(divisor)) divisor = 1;
    // At speed 60 with both steering scales at 30, the divisor is 2 and full steer gives 15
    // degrees.
    return steer * wheelMaxSteer / divisor;
}

float BikeDrivetrain::boostFactor(float speed) {
    if (speed < 10) return 1.05f;
    if (speed > 10 && speed < 45) return 1.015f;
    return 0;
}

float BikeDrivetrain::driveRatio(std::span<const float> gears, int currentGear,
                                 bool boostThrottle) {
    // Changes only the local copy; the gearbox itself stays in gear 0.
    if (boostThrottle && currentGear == 0 && gears.size() > 1) currentGear = 1;
    if (currentGear < 0 || currentGear >= static_cast<int>(gears.size())) return 0;
    return gears[static_cast<std::size_t>(currentGear)];
}
