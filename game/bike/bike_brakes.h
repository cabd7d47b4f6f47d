#pragma once

/// The brakes' state.
struct BrakeState {
    /// Rear tyre slip factor; the rear friction stiffness is stiffness / slip.
    float slip = 0;
    /// Held wheel spin angle while braking, degrees.
    float w_rotate = 0;
};

/// What a wheel's brakes do this step.
enum class BrakeMode {
    /// Hand brake with throttle or none, front wheel: its brake torque stays as it was.
    Keep,
    /// Full brake torque, wheel mesh held, linear damping 1.
    Braking,
    /// Engine braking only when the throttle is released, linear damping 0.
    Rolling,
};

/// Brake and tyre-slip rules of one wheel in the physics step.
class BikeBrakes {
  public:
    /// The mode for hand brake `brake` and throttle `accel` on the front or the rear wheel.
    static BrakeMode mode(bool brake, float accel, bool frontWheel);
    /// Rear slip factor while braking: towards slipBrake with throttle held, else back to 1.
    static float brakingSlip(float slip, float accel, float slipBrake, float speed);
    /// Rear slip factor while rolling: back towards 1 by 2 %.
    static float rollingSlip(float slip);
    /// Brake torque while rolling, newton metres: engine braking without throttle.
    static float rollingBrakeTorque(float accel);
    /// Brake torque while braking, newton metres.
    static float brakingTorque(float brakePower) { return brakePower * 20; }
    /// Rear tyre stiffness for the slip factor (the slip is never 0 once the first step ran;
    /// a 0 leaves the stiffness as it is).
    static float rearStiffness(float stiffness, float slip);
};
