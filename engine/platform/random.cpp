#include "engine/platform/random.h"

#include <algorithm>
#include <random>

namespace eng {

namespace {

// The twister's output is fixed by the language standard; the distributions of the standard
// library are not, so the mapping to ranges below is our own.
std::mt19937& generator() {
    static std::mt19937 instance(0);
    return instance;
}

}  // namespace

void Random::seed(std::uint32_t seed) { generator().seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Draws at or above the largest multiple of span are redrawn so that no value is favoured.
    const std::uint64_t limit = ((std::uint64_t{1} << 32) / span) * span;
    std::uint64_t draw = generator()();
    while (draw >= limit) draw = generator()();
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    float result = min + (max - min) * value();
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

void Random::reset() { seed(0); }

float Random::value() {
    // 24 bits: every step is exact in a float, and both 0 and 1 can come out.
    constexpr float kSteps = 16777215.0f;
    return static_cast<float>(generator()() >> 8) / kSteps;
}

}  // namespace eng
