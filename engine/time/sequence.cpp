#include "engine/time/sequence.h"

#include "engine/core/async_operation.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/time/scheduler.h"

namespace eng {

void Sequence::promise_type::unhandled_exception() {
    Log::error("A timed sequence stopped on an exception.");
}

bool Sequence::await_suspend(Handle parent) {
    auto current = Scheduler::current();
    const Object* owner = current ? current->owner : nullptr;
    auto child = Engine::current().scheduler().start(owner, std::move(*this));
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
    h.promise().wait.until = Engine::current().timeState().scaledTime + seconds;
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::RealTime;
    h.promise().wait.until = Engine::current().timeState().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::Condition;
    h.promise().wait.condition = condition;
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().wait.kind = SequenceWait::Kind::NextFrame;
    h.promise().wait.frame = Engine::current().timeState().frameCount + 1;
}

bool WaitForOperation::await_ready() const { return !operation || operation->isDone(); }

void WaitForOperation::await_suspend(Sequence::Handle h) const {
    auto op = operation;
    h.promise().wait.kind = SequenceWait::Kind::Condition;
    h.promise().wait.condition = [op] { return op->isDone(); };
}

}  // namespace eng
