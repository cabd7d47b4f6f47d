#pragma once
#include <cmath>
#include <limits>

/// Numeric helpers of the game code. Angles are in degrees unless a name says otherwise.
namespace eng::math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
/// Smallest difference the game treats as a real difference (absolute tolerance).
inline constexpr float Epsilon = 1e-5f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

/// value limited to min..max.
constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
/// value limited to 0..1.
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
/// 1 for zero and positive values, -1 for negative values.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

/// a + (b - a) * t, with t clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// a + (b - a) * t, t not clamped.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where value lies between a and b as 0..1 (clamped); 0 when a equals b.
float InverseLerp(float a, float b, float value);

/// Moves current towards target by at most maxDelta; returns target exactly once it is within
/// maxDelta.
float MoveTowards(float current, float target, float maxDelta);

/// t wrapped into 0..length: t - floor(t / length) * length, kept within [0, length].
/// length must be positive; 0 is returned otherwise.
float Repeat(float t, float length);
/// t bouncing back and forth between 0 and length.
float PingPong(float t, float length);

/// Shortest signed difference target - current in degrees, wrapped into (-180, 180].
float DeltaAngle(float current, float target);
/// a + DeltaAngle(a, b) * t in degrees, t clamped to 0..1; the result is not wrapped.
float LerpAngle(float a, float b, float t);
/// MoveTowards for angles in degrees, going the short way round; returns target once within
/// maxDelta.
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Critically damped smoothing of current towards target, reaching it in about smoothTime
/// seconds. velocity (units per second) is the caller's state between calls; deltaTime in
/// seconds; the change per call is limited to maxSpeed * smoothTime. Never overshoots target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
/// SmoothDamp for angles in degrees: the target is first brought to within 180 degrees of current
/// so the smoothing goes the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime, float maxSpeed = Infinity);

/// True when a and b differ by no more than a millionth of their size, or by Epsilon near zero.
bool Approximately(float a, float b);

}  // namespace eng::math
