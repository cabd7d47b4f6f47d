/*
 * Reaches a tween through a weak pointer, so an expired one counts as done; waiting polls done()
 * with a copied pointer.
 */
#include "engine/kits/tween_handle.h"

#include "engine/kits/tween_runner.h"

namespace eng {

bool TweenHandle::done() const {
    auto state = state_.lock();
    return !state || state->done;
}

void TweenHandle::stop() {
    if (auto state = state_.lock()) state->done = true;
}

void TweenHandle::await_suspend(Sequence::Handle h) const {
    WaitUntil([state = state_] { return TweenHandle(state).done(); }).await_suspend(h);
}

}  // namespace eng
