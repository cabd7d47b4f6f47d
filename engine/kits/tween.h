#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "engine/kits/ease.h"
#include "engine/kits/tween_handle.h"
#include "engine/math/vector3.h"

namespace eng {

class Component;
class Transform;

/// What a tween does when it reaches its end.
enum class TweenLoop {
    /// Stops there.
    Once,
    /// Starts again from the beginning, for ever.
    Restart,
    /// Runs back to the beginning, then forwards again, for ever.
    PingPong,
};

inline std::array<std::string_view, 3> enumNames(TweenLoop) {
    return {"Once", "Restart", "PingPong"};
}

/// How a tween runs. The defaults: the kit's default easing, no delay, once, scaled time.
struct TweenOptions {
    Ease ease = Ease::InOutQuad;
    /// Seconds before it starts moving, on the tween's own clock.
    float delay = 0;
    TweenLoop loop = TweenLoop::Once;
    /// Runs on unscaled time, so a time scale of 0 does not hold it.
    bool unscaledTime = false;
};

/// The tween kit: animates values over time. Tweens advance once per frame, before the
/// components' updates, and a tween and a timed wait of the same length started together end
/// in the same frame. On scaled time (the default) a time scale of 0 holds a tween.
class Tween {
  public:
    /// Moves the transform to a world position over this many seconds, from wherever it is when
    /// the move begins (after the delay). It ends exactly at the target.
    static TweenHandle moveTo(Transform& transform, Vector3 worldTarget, float seconds,
                              TweenOptions options = {});
    /// Runs a tween of this many seconds for target: every frame until it ends, apply gets the
    /// eased progress, from 0 to 1 (exactly 1 at the end). It ends early when target is destroyed
    /// or the handle stops it. A length of 0 or less (or not a number) ends at once, with 1.
    static TweenHandle run(Component& target, float seconds, TweenOptions options,
                           std::function<void(float eased)> apply);
};

}  // namespace eng
