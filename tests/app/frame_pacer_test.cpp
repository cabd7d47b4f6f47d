#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tj {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

/// A clock that moves only when told: frames take their work time, and every sleep wakes a
/// little late, as a real thread does.
class FakeTime : public FramePacer::TimeSource {
  public:
    explicit FakeTime(Clock::duration lateWake = 0ms) : lateWake_(lateWake) {}
    Clock::time_point now() override { return now_; }
    void sleepUntil(Clock::time_point due) override {
        sleeps.push_back(due - now_);
        now_ = std::max(now_, due) + lateWake_;
    }
    void work(Clock::duration d) { now_ += d; }

    std::vector<Clock::duration> sleeps;

  private:
    Clock::time_point now_ = Clock::time_point(1h);
    Clock::duration lateWake_;
};

/// Runs one frame of the given work and returns how long the pacer slept after it.
std::optional<Clock::duration> frame(FramePacer& pacer, FakeTime& time, Clock::duration work) {
    time.work(work);
    std::size_t before = time.sleeps.size();
    pacer.frameDone();
    if (time.sleeps.size() == before) return std::nullopt;
    return time.sleeps.back();
}

TEST(FramePacerTest, SleepsTheRestOfEachFrameAndNeverRushesAfterALateOne) {
    struct Case {
        Clock::duration work;
        std::optional<Clock::duration> sleep;
    };
    // 50 frames per second: 20 ms each.
    const Case cases[] = {
        {1ms, std::nullopt},  // the first frame starts the count
        {5ms, 15ms},          {12ms, 8ms},
        {50ms, std::nullopt},  // late: the next frame starts at once
        {5ms, 15ms},           // counted from the late frame, not squeezed to catch up
        {19ms, 1ms},          {20ms, std::nullopt},  // ends exactly when the next is due
    };
    FakeTime time;
    FramePacer pacer(false, 50, time);
    EXPECT_TRUE(pacer.paces());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(frame(pacer, time, cases[i].work), cases[i].sleep) << "frame " << i;
}

TEST(FramePacerTest, ANewRateTakesEffectFromTheNextFrame) {
    FakeTime time;
    FramePacer pacer(false, 50, time);
    frame(pacer, time, 1ms);
    EXPECT_EQ(frame(pacer, time, 5ms), 15ms) << "20 ms frames";
    pacer.setRate(10);
    EXPECT_EQ(pacer.rate(), 10);
    EXPECT_EQ(frame(pacer, time, 5ms), 95ms) << "100 ms frames, counted from the last frame";
    EXPECT_EQ(frame(pacer, time, 5ms), 95ms);
    pacer.setRate(10);  // the same rate changes nothing
    EXPECT_EQ(frame(pacer, time, 40ms), 60ms);
    pacer.setRate(50);
    EXPECT_EQ(frame(pacer, time, 5ms), 15ms) << "back to 20 ms frames";
}

TEST(FramePacerTest, LateWakeUpsDoNotAddUp) {
    FakeTime time(2ms);
    FramePacer pacer(false, 60, time);
    frame(pacer, time, 5ms);
    Clock::time_point start = time.now();
    for (int i = 0; i < 600; ++i) frame(pacer, time, 5ms);
    ASSERT_EQ(time.sleeps.size(), 600u);
    // 600 frames at 60 per second are 10 s; each sleep woke 2 ms late, and only the last counts.
    EXPECT_EQ(time.now() - start, 10s + 2ms);
}

TEST(FramePacerTest, NeverSleepsWhenTheDisplayPaces) {
    FakeTime time;
    FramePacer pacer(true, 60, time);
    EXPECT_FALSE(pacer.paces());
    for (int i = 0; i < 10; ++i) frame(pacer, time, 1ms);
    EXPECT_TRUE(time.sleeps.empty());
}

}  // namespace
}  // namespace tj
