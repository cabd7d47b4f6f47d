/*
 * Turns each co_await into a wait record in the coroutine's promise, which the scheduler checks to
 * decide when to resume it.
 */
#include "engine/time/sequence.h"

#include "engine/platform/log.h"
#include "engine/time/async_operation.h"
#include "engine/time/clock.h"

namespace eng {

void Sequence::promise_type::unhandled_exception() {
    // The exception ends here and the coroutine reaches its final suspend, so the scheduler sees a
    // normal end and a waiting parent goes on.
    Log::error("A timed sequence stopped on an exception.");
}

bool Sequence::await_suspend(Handle parent) {
    auto current = Scheduler::current();
    ScheduleOwner owner =
        current ? ScheduleOwner{current->owner, current->ownerLife} : ScheduleOwner{};
    auto child = Clock::current().scheduler().start(owner, std::move(*this));
    // A child that ended without waiting returns false, which continues the parent at once with no
    // wait recorded.
    if (child->done) return false;
    child->parent = current;
    parent.promise().wait.kind = SequenceWait::Kind::Child;
    parent.promise().wait.child = child;
    return true;
}

bool SequenceHandle::done() const {
    auto s = state_.lock();
    return !s || s->done;
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::ScaledTime;
    // Counts from the frame's scaled time, even in a fixed step: 2 seconds asked at 10 end at 12.
    h.promise().wait.until = Clock::current().state().scaledTime + seconds;
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::RealTime;
    h.promise().wait.until = Clock::current().state().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::Condition;
    h.promise().wait.condition = condition;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::NextFrame;
    h.promise().wait.frame = Clock::current().state().frameCount + 1;
}

bool WaitForOperation::await_ready() const { return !operation || operation->isDone(); }

void WaitForOperation::await_suspend(Sequence::Handle h) const {
    // The captured copy keeps the operation alive; await_ready has already let a null one through
    // without suspending.
    auto op = operation;
    h.promise().wait.kind = SequenceWait::Kind::Condition;
    h.promise().wait.condition = [op] { return op->isDone(); };
}

}  // namespace eng
