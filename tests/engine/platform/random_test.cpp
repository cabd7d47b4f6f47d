/*
 * Checks the shared random generator: a seed fixes the whole sequence, and the results respect
 * their ranges. Each test seeds first, which makes even the statistical checks give the same
 * outcome on every run. Integer ranges leave out the upper bound, while float ranges may include
 * it.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "tests/support/engine_test.h"

namespace eng {
namespace {

using RandomTest = tj::test::EngineTest;

// Mixes the three kinds of draw, 60 values in all, so a difference in one of them shifts or
// changes the sequence.
std::vector<float> draws(std::uint32_t seed) {
    Random::seed(seed);
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
        values.push_back(static_cast<float>(Random::range(0, 1000)));
        values.push_back(Random::range(-5.0f, 5.0f));
        values.push_back(Random::value());
    }
    return values;
}

TEST_F(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

// The test above would pass with another generator that honours its seed; this one also fixes the
// algorithm and how a draw is mapped to a range.
TEST_F(RandomTest, SequenceForASeedNeverChanges) {
    // Replays recorded with a seed depend on these exact numbers.
    Random::seed(42);
    std::array<int, 6> got{};
    for (int& value : got) value = Random::range(0, 100);
    EXPECT_EQ(got, (std::array<int, 6>{42, 67, 76, 14, 26, 35}));
}

struct IntRange {
    int min, max;
};

TEST_F(RandomTest, IntegerRangesHoldTheirBounds) {
    // {0, 1} and {5, 6} hold a single value. The full range is 2^32 - 1 wide, which overflows if
    // max - min is computed as int.
    const IntRange ranges[] = {{0, 1}, {0, 3}, {-10, -5}, {-3, 4}, {INT_MIN, INT_MAX}, {5, 6}};
    Random::seed(1);
    for (const IntRange& r : ranges) {
        for (int i = 0; i < 2000; ++i) {
            int value = Random::range(r.min, r.max);
            ASSERT_GE(value, r.min);
            ASSERT_LT(value, r.max);
        }
    }
    EXPECT_EQ(Random::range(4, 4), 4);
    // An empty or reversed integer range gives min.
    EXPECT_EQ(Random::range(4, 2), 4);
}

TEST_F(RandomTest, EveryIntegerOfASmallRangeComesUpAboutEquallyOften) {
    Random::seed(3);
    std::array<int, 4> counts{};
    for (int i = 0; i < 4000; ++i) counts[Random::range(0, 4)]++;
    // 1000 is expected for each; the standard deviation is about 27, so 150 leaves more than five
    // of them.
    for (int count : counts) EXPECT_NEAR(count, 1000, 150);
}

TEST_F(RandomTest, FloatRangesIncludeTheirBounds) {
    Random::seed(5);
    // Start at the opposite ends, so the first draw replaces them.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // Reversed bounds work for floats: the result lies between -1 and 2, unlike the integer
        // version, which gives min.
        float r = Random::range(2.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 2.0f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::range(3.5f, 3.5f), 3.5f);
}

}  // namespace
}  // namespace eng
