#include "app/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace tj {

namespace {

class SteadyTime : public FramePacer::TimeSource {
  public:
    FramePacer::Clock::time_point now() override { return FramePacer::Clock::now(); }
    void sleepUntil(FramePacer::Clock::time_point due) override {
        std::this_thread::sleep_until(due);
    }
};

}  // namespace

FramePacer::TimeSource& FramePacer::steadyTime() {
    static SteadyTime time;
    return time;
}

FramePacer::FramePacer(bool displayPaces, int framesPerSecond, TimeSource& time)
    : time_(time), displayPaces_(displayPaces), framesPerSecond_(std::max(framesPerSecond, 1)) {}

FramePacer::Clock::time_point FramePacer::due(std::int64_t frame) const {
    // Whole nanoseconds from the origin, so that rounding never adds up over frames.
    return origin_ + std::chrono::nanoseconds(frame * 1'000'000'000 / framesPerSecond_);
}

void FramePacer::setRate(int framesPerSecond) {
    framesPerSecond = std::max(framesPerSecond, 1);
    if (framesPerSecond == framesPerSecond_) return;
    // Count again from the frame that just ended, at the new rate.
    if (frame_ >= 0) origin_ = due(frame_);
    framesPerSecond_ = framesPerSecond;
    frame_ = frame_ >= 0 ? 0 : -1;
}

void FramePacer::frameDone() {
    if (displayPaces_) return;
    Clock::time_point now = time_.now();
    if (frame_ >= 0 && now < due(frame_ + 1)) {
        ++frame_;
        time_.sleepUntil(due(frame_));
        return;
    }
    // The first frame, or one that ended after the next was due: the next frame starts at once
    // and the count starts again from here.
    origin_ = now;
    frame_ = 0;
}

}  // namespace tj
