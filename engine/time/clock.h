#pragma once
#include "engine/time/scheduler.h"
#include "engine/time/time.h"

namespace eng {

/// The clocks and the scheduled calls of one running engine. The engine owns one; while it
/// exists it is the current clock, which Time, the sequence awaiters and the scheduler read.
/// Clocks nest like engines: a newer clock is current until it goes, then the older one again.
class Clock {
  public:
    Clock();
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    static Clock& current();
    static bool exists();
    /// Makes this clock current and returns the one that was (to put back with makeCurrent).
    Clock* makeCurrent();
    static void restore(Clock* clock);

    TimeState& state() { return state_; }
    const TimeState& state() const { return state_; }
    Scheduler& scheduler() { return scheduler_; }

  private:
    TimeState state_;
    Scheduler scheduler_;
    Clock* previous_;
};

}  // namespace eng
