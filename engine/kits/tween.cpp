/*
 * Packs a target, a length, options and a callback into a state, hands it to the current runner
 * and returns a handle to it.
 */
#include "engine/kits/tween.h"

#include <optional>

#include "engine/core/transform.h"
#include "engine/kits/tween_runner.h"

namespace eng {

TweenHandle Tween::moveTo(Transform& transform, Vector3 worldTarget, float seconds,
                          TweenOptions options) {
    Ref<Transform> moved(transform);
    std::optional<Vector3> from;
    return run(transform, seconds, options, [moved, worldTarget, from](float eased) mutable {
        // The start is read on the first call, which comes after the delay, and then kept by the
        // callback, so looping tweens reuse it.
        if (!from) from = moved->position();
        moved->setPosition(eased >= 1 ? worldTarget
                                      : Vector3::LerpUnclamped(*from, worldTarget, eased));
    });
}

TweenHandle Tween::run(Component& target, float seconds, TweenOptions options,
                       std::function<void(float eased)> apply) {
    TweenState state;
    state.target = Ref<Component>(target);
    state.apply = std::move(apply);
    state.options = options;
    state.seconds = seconds;
    return TweenHandle(TweenRunner::current().start(std::move(state)));
}

}  // namespace eng
