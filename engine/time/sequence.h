#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class AsyncOperation;
struct RunningSequence;

/// What a suspended timed sequence waits for.
struct SequenceWait {
    enum class Kind { None, ScaledTime, RealTime, Condition, NextFrame, Child };
    Kind kind = Kind::None;
    double until = 0;        // ScaledTime / RealTime: clock value to reach
    std::int64_t frame = 0;  // NextFrame: frame number to reach
    std::function<bool()> condition;
    std::weak_ptr<RunningSequence> child;
};

/// A timed sequence: a coroutine that suspends on waits and is resumed by the engine once per
/// frame when its wait is over. Start it with Component::startSequence.
///
///     eng::Sequence ShowPanelLater() {
///         co_await eng::WaitForSeconds(2);      // scaled time
///         panel->setActive(true);
///     }
class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    /// Awaiting a sequence inside another runs it as a child; the parent goes on once it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// A handle to a started sequence, to stop it or ask whether it has ended.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<RunningSequence> s) : state_(std::move(s)) {}
    /// True once the sequence ran to its end or was stopped.
    bool done() const;
    std::weak_ptr<RunningSequence> state() const { return state_; }

  private:
    std::weak_ptr<RunningSequence> state_;
};

/// Waits this many seconds of scaled time (a time scale of 0 holds it).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time (goes on at a time scale of 0).
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the condition is true; checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until an asynchronous operation (a scene load) is done.
struct WaitForOperation {
    std::shared_ptr<AsyncOperation> operation;
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    bool await_ready() const;
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace eng
