#pragma once

/// The size of the game's world. Scenes and prefabs measure lengths in world units, this many to
/// the metre, and the bike's speed is in world units per second; the world's gravity and the
/// speed readout follow from it. The prefabs are written at this scale, and the test track's
/// generator reads UnitsPerMetre from this file: a new scale means new prefab numbers and a
/// regenerated track.
namespace WorldScale {
/// World units in one metre.
inline constexpr float UnitsPerMetre = 4;
/// Standard gravity, metres per second squared.
inline constexpr float StandardGravity = 9.81f;
/// The world's gravity, world units per second squared (pointing down).
inline constexpr float Gravity = StandardGravity * UnitsPerMetre;

/// A speed in world units per second, in kilometres per hour. Worked out in double precision, so
/// that a speed of a whole number of kilometres per hour does not come out just below it.
constexpr double KilometresPerHour(double unitsPerSecond) {
    return unitsPerSecond / UnitsPerMetre * 3.6;
}
}  // namespace WorldScale
