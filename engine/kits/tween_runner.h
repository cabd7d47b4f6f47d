#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/kits/tween.h"

namespace eng {

class Component;

/// One running tween.
struct TweenState {
    Ref<Component> target;
    std::function<void(float eased)> apply;
    TweenOptions options;
    float seconds = 0;
    /// When it was started, on its own clock (scaled or unscaled seconds).
    double startTime = 0;
    bool done = false;
};

/// The tweens of one engine, advanced at the beginning of every frame.
class TweenRunner : public EngineSystem {
  public:
    /// The current engine's runner, made on first use.
    static TweenRunner& current();

    /// Takes a tween over; it first moves in the next frame.
    std::shared_ptr<TweenState> start(TweenState state);
    std::size_t runningTweens() const { return tweens_.size(); }

    void beginFrame() override { advance(); }

  private:
    void advance();
    static void advance(TweenState& tween);

    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace eng
