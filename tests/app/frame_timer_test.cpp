/*
 * Feeds FrameTimer known frame times and checks its percentiles and its summary line.
 */
#include "app/frame_timer.h"

#include <gtest/gtest.h>

namespace tj {
namespace {

TEST(FrameTimerTest, LeavesOutTheWarmUpAndReportsMedianP99AndWorst) {
    FrameTimer timer;
    // Counted in, these 500 ms frames would make the worst time 500 instead of 100.
    for (int i = 0; i < FrameTimer::kWarmupFrames; ++i) timer.frameDone(500);  // shader builds
    for (int i = 1; i <= 100; ++i) timer.frameDone(i);
    EXPECT_EQ(timer.timedFrames(), 100);
    // The median of 1 to 100 lies between 50 and 51; the tolerance accepts either neighbour or
    // their mean.
    EXPECT_NEAR(timer.percentile(0.5), 50.5, 0.6);
    EXPECT_NEAR(timer.percentile(0.99), 99, 1);
    EXPECT_EQ(timer.percentile(1), 100);
    std::string line = timer.describe("scenes/a.json", 1280, 720, 0.25);
    EXPECT_NE(line.find("scene scenes/a.json, 1280x720, 100 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("worst 100.00 ms, processor "), std::string::npos) << line;
    EXPECT_NE(line.find("first frame 0.250 s"), std::string::npos) << line;
}

TEST(FrameTimerTest, NoFramesGiveZeroes) { EXPECT_EQ(FrameTimer().percentile(0.5), 0); }

}  // namespace
}  // namespace tj
