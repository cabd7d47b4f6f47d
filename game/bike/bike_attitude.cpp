/*
 * Stateless formulas for the bike's attitude: the smoothed ones take the current angle and return
 * the next, which the caller must keep and pass in again.
 */
#include "game/bike/bike_attitude.h"

#include "engine/math/math_helpers.h"

using eng::math::Clamp;
using eng::math::LerpAngle;
using eng::math::MoveTowards;

float BikeAttitude::handlebar(float steer2, float steer, float maxSteerAngle, float dt) {
    return LerpAngle(steer2, steer * -maxSteerAngle, dt * 10);
}

float BikeAttitude::lean(float motorRotation, float steer2, float maxTurn, float speed, float dt) {
    // With steer2 at -30, maxTurn 1.5 and speed 45 the target is -30 * 1.5 * 0.5 = -22.5 degrees.
    return LerpAngle(motorRotation, steer2 * maxTurn * Clamp(speed / 90, 0.0f, 1.0f), dt * 5);
}

float BikeAttitude::flipRotate(float rollZ) { return rollZ > 90 && rollZ < 270 ? 180.0f : 0.0f; }

float BikeAttitude::wheelie(float wheelie, bool shifting, float speed, float speedWheelie,
                            float maxWheelie, float dt) {
    wheelie = Clamp(wheelie, 0.0f, maxWheelie);
    if (shifting) {
        // The power shift only runs above speed 50; the floor keeps a stray 0 from dividing.
        float speedShare = speed / 50 > 1e-3f ? speed / 50 : 1e-3f;
        // At speed 100 the share is 2, so the angle rises at half of speedWheelie per second.
        return wheelie + speedWheelie * dt / speedShare;
    }
    return MoveTowards(wheelie, 0, 2 * speedWheelie * dt * 1.3f);
}

bool BikeAttitude::tippedOver(float rollZ) { return !(rollZ >= 300 || rollZ <= 60); }
