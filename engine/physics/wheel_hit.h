#pragma once
#include "engine/math/vector3.h"

namespace eng {

class Collider;

/// The ground contact of a wheel collider in the last physics step.
struct WheelHit {
    /// World point where the tyre touches the ground.
    Vector3 point;
    /// Ground normal at that point.
    Vector3 normal;
    /// The wheel's rolling direction along the ground, unit length.
    Vector3 forwardDir;
    /// The wheel's sideways direction along the ground (towards its local +x), unit length.
    Vector3 sidewaysDir;
    /// The ground collider touched; valid until the end of the frame.
    Collider* collider = nullptr;
    /// Suspension force pushing the body away from the ground, newtons.
    float force = 0;
    /// Longitudinal slip, dimensionless, -1..1: (tyre surface speed - ground speed) divided by
    /// the larger of the two (and at least a small floor speed). Positive when the wheel spins
    /// faster than it rolls (driving), -1 for a locked wheel sliding forwards.
    float forwardSlip = 0;
    /// Sideways slip, dimensionless, -1..1: the contact's speed along sidewaysDir divided by its
    /// whole speed over the ground (the sine of the slip angle, with the same floor speed).
    float sidewaysSlip = 0;
};

}  // namespace eng
