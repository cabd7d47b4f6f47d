#pragma once
#include <memory>

#include "engine/time/sequence.h"

namespace eng {

struct TweenState;

/// A handle to a started tween, to stop it, ask whether it is over or wait for it. An empty
/// handle stands for a tween that is already over. Awaitable in a timed sequence:
///
///     co_await Tween::moveTo(cam, target, 1.0f);   // resumes once the move is over
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    /// True once the tween ran to its end, was stopped or lost its object (a looping tween only
    /// ends by a stop or with its object).
    bool done() const;
    /// Stops the tween where it is; what it animates keeps its current value.
    void stop();

    bool await_ready() const { return done(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}

  private:
    std::weak_ptr<TweenState> state_;
};

}  // namespace eng
