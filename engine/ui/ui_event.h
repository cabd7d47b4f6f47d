#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace eng {

/// A list of listeners that a widget calls when something happens to it (a click, a new value).
/// Listeners run in the order they were added.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }

    /// Calls every listener. A listener may add or remove listeners; that takes effect from the
    /// next call.
    void invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot)
            if (listener) listener(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace eng
