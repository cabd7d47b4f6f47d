#pragma once
#include <span>

/// The engine's running state.
struct DrivetrainState {
    /// Engine RPM.
    float motorRPM = 0;
    /// Target engine RPM.
    float wantedRPM = 0;
    /// Reverse-from-standstill state.
    bool Backward = false;
    /// Engine torque base in use.
    float curTorque = 100;
    /// The drive wheels' RPM samples of this physics step, summed, and how many there are.
    float rpmSampleSum = 0;
    int rpmSampleCount = 0;
    /// The boost holds the throttle open in this physics step.
    bool boostThrottle = false;
};

/// What the automatic gearbox wants this step.
enum class GearAction { None, Up, Down };

/// The engine model of the bike as plain functions of its inputs: automatic gear rules, the
/// reverse throttle mapping, target and engine RPM, the efficiency bands, drive torque,
/// steering and the boost. Speeds are world units per second, RPMs revolutions per minute.
class BikeDrivetrain {
  public:
    /// Engine RPM above this is cut back to kLimitedRPM in the same step.
    static constexpr float kMaxRPM = 5500;
    static constexpr float kLimitedRPM = 5200;
    /// Brake torque put on a drive wheel over the speed limit, newton metres.
    static constexpr float kOverSpeedBrakeTorque = 2000;

    /// The automatic gear rules; the first matching rule wins.
    static GearAction automaticGearAction(int currentGear, float accel, float speed, float motorRPM,
                                          bool brake, float shiftUpRPM, float shiftDownRPM);

    /// Maps pulling back in reverse to a small forward throttle. Updates `backward` and
    /// returns the throttle to use. reverseRatio is the ratio of gear 0 (negative).
    static float reverseThrottle(float accel, float speed, int currentGear, float reverseRatio,
                                 bool& backward);

    /// Next target engine RPM from the throttle.
    static float targetRPM(float wantedRPM, float accel);

    /// One drive wheel's contribution to the engine RPM.
    static float rpmSample(bool neutralGear, bool brake, int currentGear, float accel,
                           float idleRPM, float wheelRpm);

    /// Mean of the samples (the plain sum for fewer than two).
    static float averageSample(float sum, int count);

    /// The rev limiter: above kMaxRPM the engine drops to kLimitedRPM.
    static float limitRPM(float rpm) { return rpm > kMaxRPM ? kLimitedRPM : rpm; }

    /// Next engine RPM from the averaged wheel samples and the gear ratio, limiter included.
    static float engineRPM(float motorRPM, float averageSample, float gearRatio);

    /// Efficiency band of an engine RPM, 0 .. bandCount - 1.
    static int efficiencyBand(float motorRPM, float bandWidth, int bandCount);

    /// Per-step drive torque base: ratio times torque base times the band's efficiency.
    static float driveTorque(float gearRatio, float curTorque, float motorRPM,
                             std::span<const float> efficiencyTable, float bandWidth);

    /// What a drive wheel gets this step.
    struct WheelDrive {
        float motorTorque = 0;
        /// Set only over the speed limit.
        bool setBrake = false;
        float brakeTorque = 0;
    };
    struct DriveInput {
        float wheelRpm = 0;
        float wantedRPM = 0;
        bool brake = false;
        float accel = 0;
        bool neutralGear = false;
        float speed = 0;
        int currentGear = 0;
        float previousMotorTorque = 0;
        float torque = 0;
        float limitForwardSpeed = 220;
        float limitBackwardSpeed = 60;
    };
    /// Motor torque of a drive wheel: cut, built up (0.9 of the last plus this step's), or cut
    /// and braked over the speed limit.
    static WheelDrive driveWheel(const DriveInput& in);

    /// Steer angle of a wheel, degrees: full below maxSteerAngle units per second, shrinking in
    /// proportion to speed above it, at most divided by maxSteerAngle.
    static float steerAngle(float steer, float wheelMaxSteer, float speed, float maxSteerAngle);

    /// Velocity factor of one boost step at this speed, or 0 when the boost adds nothing.
    static float boostFactor(float speed);

    /// Gear ratio the drive torque is worked out with: that of the gear engaged, except that a
    /// boost never drives backwards, so with the boost's throttle in reverse (gear 0) it is first
    /// gear's. gears as bikeSetting.gears; 0 for a gear outside them.
    static float driveRatio(std::span<const float> gears, int currentGear, bool boostThrottle);
};
