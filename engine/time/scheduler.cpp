/*
 * Runs delayed calls and coroutine sequences, each kind in its own pass over a list. Cancelling or
 * stopping only sets a flag, and the pass erases flagged entries at its end, so indices stay valid
 * while callbacks add or cancel work. A started sequence runs at once, records its next wait in
 * its promise, and is resumed by a later pass once that wait is over.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/time/clock.h"

namespace eng {

namespace {
thread_local std::shared_ptr<RunningSequence> t_current;
// With this slack a clock at 1.99999995 already meets a due time of 2.
constexpr double kTimeSlack = 1e-7;
}  // namespace

RunningSequence::~RunningSequence() {
    if (handle) handle.destroy();
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
    calls_.clear();
    // Destroying a coroutine frame runs its locals' destructors, which may reach this scheduler;
    // they then find an empty list, not one being torn down.
    auto sequences = std::move(sequences_);
    sequences_.clear();
    sequences.clear();
}

void Scheduler::invoke(const ScheduleOwner& owner, std::string name, double dueTime, double rate,
                       std::function<void()> call) {
    Call c{owner.key, owner.life, std::move(name), dueTime, rate, std::move(call)};
    calls_.push_back(std::move(c));
}

void Scheduler::cancel(const void* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner && c.name == name) c.cancelled = true;
}

void Scheduler::cancelAll(const void* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::isInvoking(const void* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && c.name == name;
    });
}

void Scheduler::runDueCalls(double now) {
    const std::size_t count = calls_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled) continue;
        // An empty weak_ptr also reads as expired, so the key is tested first to keep ownerless
        // calls running.
        if (calls_[i].owner && calls_[i].ownerLife.expired()) {
            calls_[i].cancelled = true;
            continue;
        }
        if (calls_[i].due > now + kTimeSlack) continue;
        // The call may add others and reallocate the list, so it runs from a copy, after its entry
        // is updated. With due 1, rate 0.5 and now 2.2 it runs once and due becomes 1.5, leaving
        // the backlog to later passes.
        std::function<void()> call = calls_[i].call;
        if (calls_[i].rate > 0)
            calls_[i].due += calls_[i].rate;  // keeps the rate, whatever the frame times
        else
            calls_[i].cancelled = true;
        call();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

std::shared_ptr<RunningSequence> Scheduler::current() { return t_current; }

std::shared_ptr<RunningSequence> Scheduler::start(const ScheduleOwner& owner, Sequence sequence) {
    auto running = std::make_shared<RunningSequence>();
    running->handle = sequence.release();
    running->owner = owner.key;
    running->ownerLife = owner.life;
    if (!running->handle) {
        running->done = true;
        return running;
    }
    sequences_.push_back(running);
    resume(running);
    return running;
}

void Scheduler::stop(const std::shared_ptr<RunningSequence>& running) {
    // The coroutine frame is freed later, never while it may be executing.
    if (running) running->done = true;
}

void Scheduler::stopAll(const void* owner) {
    for (auto& s : sequences_)
        if (s->owner == owner) s->done = true;
}

bool Scheduler::waitOver(const SequenceWait& wait) {
    const TimeState& t = Clock::current().state();
    switch (wait.kind) {
        case SequenceWait::Kind::None:
            return true;
        case SequenceWait::Kind::ScaledTime:
            return t.scaledTime + kTimeSlack >= wait.until;
        case SequenceWait::Kind::RealTime:
            return t.unscaledTime + kTimeSlack >= wait.until;
        case SequenceWait::Kind::Condition:
            return wait.condition();
        case SequenceWait::Kind::NextFrame:
            return t.frameCount >= wait.frame;
        case SequenceWait::Kind::Child: {
            auto child = wait.child.lock();
            return !child || child->done;
        }
    }
    return true;
}

void Scheduler::resume(const std::shared_ptr<RunningSequence>& running) {
    // A sequence can start another while it runs, so the outer one is put back afterwards.
    auto saved = t_current;
    t_current = running;
    // The await that suspends next writes its wait here, so the old one is cleared before
    // resuming.
    running->handle.promise().wait = SequenceWait{};
    running->handle.resume();
    t_current = saved;
    if (running->handle.done()) running->done = true;
}

void Scheduler::runDueSequences() {
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A child stands after its parent in the list, so when a child ends on being resumed here,
        // its parent goes on in the next pass.
        auto running = sequences_[i];
        if (running->done) continue;
        if (running->owner && running->ownerLife.expired()) {
            running->done = true;
            continue;
        }
        if (waitOver(running->handle.promise().wait)) resume(running);
    }
    std::erase_if(sequences_, [](const std::shared_ptr<RunningSequence>& s) { return s->done; });
}

}  // namespace eng
