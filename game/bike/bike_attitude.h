#pragma once
#include "engine/math/quaternion.h"

/// The body attitude's state, degrees.
struct AttitudeState {
    /// Smoothed handlebar angle.
    float steer2 = 0;
    /// Visual lean angle.
    float MotorRotation = 0;
    /// 0 upright, 180 upside down.
    float flipRotate = 0;
    /// Wheelie angle.
    float Wheelie = 0;
    /// Last body rotation and last roll correction.
    eng::Quaternion deltaRotation1{0, 0, 0, 0};
    eng::Quaternion deltaRotation2{0, 0, 0, 0};
};

/// The look of riding, frame by frame: handlebar angle, body lean, wheelie and the flip state,
/// and when a bike counts as tipped over. Angles are degrees, dt the frame time in seconds.
class BikeAttitude {
  public:
    /// Next smoothed handlebar angle.
    static float handlebar(float steer2, float steer, float maxSteerAngle, float dt);
    /// Next lean angle: steer2 * maxTurn, scaled in full from speed 90 down to none at rest.
    static float lean(float motorRotation, float steer2, float maxTurn, float speed, float dt);
    /// 180 when the world roll z (0..360) has the bike upside down, else 0.
    static float flipRotate(float rollZ);
    /// Next wheelie angle: clamped first, then raised while the power shift runs (more slowly
    /// at higher speed) or lowered at 2.6 * speedWheelie per second.
    static float wheelie(float wheelie, bool shifting, float speed, float speedWheelie,
                         float maxWheelie, float dt);
    /// True when the world roll z (0..360) lies strictly between 60 and 300 degrees.
    static bool tippedOver(float rollZ);
};
