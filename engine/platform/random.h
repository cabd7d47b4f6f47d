#pragma once
#include <cstdint>

namespace eng {

/// The game's shared random generator (Mersenne twister). The same seed gives the same numbers on
/// every machine and library version, so seeded runs and replays repeat exactly. Seed 0 until
/// seeded.
class Random {
  public:
    /// Restarts the sequence from this seed.
    static void seed(std::uint32_t seed);
    /// A whole number from minInclusive up to but not including maxExclusive, every value equally
    /// likely; minInclusive when the range is empty (maxExclusive <= minInclusive).
    static int range(int minInclusive, int maxExclusive);
    /// A number from min to max, both included; the bounds may come in either order.
    static float range(float min, float max);
    /// A number from 0 to 1, both included.
    static float value();
    /// Back to the start-up sequence (seed 0).
    static void reset();
};

}  // namespace eng
