#pragma once
#include <chrono>
#include <cstdint>

namespace tj {

/// Holds the window's frame loop to a frame rate when the display does not (no vsync): at the
/// end of each frame it sleeps until the next one is due. Due times are counted in whole frames
/// from one starting point, so a sleep that wakes late never pushes the later frames back. A
/// frame that ends after the next one was due is followed at once by the next, and the count
/// starts again from there, so that a slow stretch is not followed by a rush of frames.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    /// Where the pacer reads the time and sleeps (tests hand in a fake).
    class TimeSource {
      public:
        virtual ~TimeSource() = default;
        virtual Clock::time_point now() = 0;
        virtual void sleepUntil(Clock::time_point due) = 0;
    };
    /// The steady clock and the thread's own sleep.
    static TimeSource& steadyTime();

    /// displayPaces: vsync is in effect, the swap itself waits, and the pacer never sleeps.
    FramePacer(bool displayPaces, int framesPerSecond, TimeSource& time = steadyTime());

    /// Call once at the end of every frame.
    void frameDone();
    /// Keeps to another rate from the next frame on (the paused game draws fewer frames).
    void setRate(int framesPerSecond);
    int rate() const { return static_cast<int>(framesPerSecond_); }
    /// True when the pacer sleeps between frames (the display does not pace them).
    bool paces() const { return !displayPaces_; }

  private:
    Clock::time_point due(std::int64_t frame) const;

    TimeSource& time_;
    bool displayPaces_;
    std::int64_t framesPerSecond_;
    Clock::time_point origin_;
    std::int64_t frame_ = -1;  // the frame due at due(frame_) runs now; -1 before the first
};

}  // namespace tj
