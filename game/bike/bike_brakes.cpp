/*
 * Picks a wheel's brake mode and computes the slip, torque and stiffness for it; each new slip
 * builds on the previous one and feeds rearStiffness.
 */
#include "game/bike/bike_brakes.h"

#include "engine/math/math_helpers.h"

using eng::math::Lerp;

BrakeMode BikeBrakes::mode(bool brake, float accel, bool frontWheel) {
    if (brake && accel >= 0 && frontWheel) return BrakeMode::Keep;
    // Negative throttle brakes either wheel, even without the hand brake.
    if ((brake && (accel < 0 || !frontWheel)) || (!brake && accel < 0)) return BrakeMode::Braking;
    return BrakeMode::Rolling;
}

float BikeBrakes::brakingSlip(float slip, float accel, float slipBrake, float speed) {
    if (accel > 0) return Lerp(slip, slipBrake, accel * 0.01f);
    return Lerp(slip, 1, speed > 1 ? 0.002f : 0.02f);
}

float BikeBrakes::rollingSlip(float slip) { return Lerp(slip, 1, 0.02f); }

float BikeBrakes::rollingBrakeTorque(float accel) { return accel == 0 ? 3000.0f : 0.0f; }

float BikeBrakes::rearStiffness(float stiffness, float slip) {
    // A slip of 2 halves the stiffness.
    return slip != 0 ? stiffness / slip : stiffness;
}
