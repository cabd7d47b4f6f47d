/*
 * Scalar easing, wrapping and comparison. The angle functions all rest on DeltaAngle, which wraps
 * a difference with Repeat; they then hand a nearby, possibly unwrapped target to the plain
 * versions. Nothing is stored here: SmoothDamp's motion lives in the caller's velocity, which must
 * be passed back on the next call.
 */
#include "engine/math/math_helpers.h"

#include <algorithm>

namespace eng::math {

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Also works for a descending range: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0.0f)) return 0.0f;
    // Rounding can land a tiny negative t on length itself, hence the clamp.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // With length 3, t = 4 stays 4 in the 0..6 cycle and folds back to 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 Repeat gives 340, which becomes -20, the short way round.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The floor keeps omega finite and stops an infinite maxSpeed times zero from making maxChange
    // NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // When change was clamped this pulls target closer to current, so the overshoot test below
    // compares with goal instead.
    target = current - change;
    const float tmp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * tmp) * e;
    float result = target + (change + tmp) * e;
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        // (result - goal) / deltaTime is exactly zero here; writing it as a division would turn a
        // paused frame (deltaTime 0) into a NaN velocity that never recovers.
        velocity = 0.0f;
    }
    return result;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

bool Approximately(float a, float b) {
    // The relative part takes over above a magnitude of 10: at 1000 the tolerance is 0.001.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon);
    return std::fabs(b - a) <= tolerance;
}

}  // namespace eng::math
