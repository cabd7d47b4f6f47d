#include "engine/kits/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/time/clock.h"

namespace eng {

namespace {

// The slack of the timed waits, so that a tween and a wait of the same length end together.
constexpr double kTimeSlack = 1e-7;

double clockNow(bool unscaled) {
    const TimeState& t = Clock::current().state();
    return unscaled ? t.unscaledTime : t.scaledTime;
}

struct Progress {
    float t;
    bool finished;
};

/// Where a tween stands after elapsed seconds of its length: 0..1 along its way.
Progress progressAt(double elapsed, double seconds, TweenLoop loop) {
    if (!(seconds > 0)) return {1, true};
    if (loop == TweenLoop::Once) {
        if (elapsed + kTimeSlack >= seconds) return {1, true};
        return {static_cast<float>(elapsed / seconds), false};
    }
    const double laps = elapsed / seconds;
    const double lap = std::floor(laps);
    const auto phase = static_cast<float>(laps - lap);
    const bool comingBack = loop == TweenLoop::PingPong && std::fmod(lap, 2.0) == 1.0;
    return {comingBack ? 1 - phase : phase, false};
}

}  // namespace

TweenRunner& TweenRunner::current() { return Engine::current().system<TweenRunner>(); }

std::shared_ptr<TweenState> TweenRunner::start(TweenState state) {
    state.startTime = clockNow(state.options.unscaledTime);
    auto running = std::make_shared<TweenState>(std::move(state));
    tweens_.push_back(running);
    return running;
}

void TweenRunner::advance() {
    // A tween's apply may start others; they are appended and first move next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> tween = tweens_[i];
        if (!tween->done) advance(*tween);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) { return t->done; });
}

void TweenRunner::advance(TweenState& tween) {
    if (!tween.target) {
        tween.done = true;
        return;
    }
    const TweenOptions& o = tween.options;
    const double elapsed = clockNow(o.unscaledTime) - tween.startTime - std::max(0.0f, o.delay);
    if (elapsed + kTimeSlack < 0) return;
    const Progress progress = progressAt(std::max(0.0, elapsed), tween.seconds, o.loop);
    tween.apply(evaluateEase(o.ease, progress.t));
    if (progress.finished) tween.done = true;
}

}  // namespace eng
