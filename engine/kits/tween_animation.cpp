/*
 * Plays a tween set up in the scene on one value of its own object. Enabling may start it, Play
 * checks the fields and hands a callback to the tween kit, and that callback writes the blended
 * value through apply on each advance. The handle is kept so that Stop, disabling or a new Play
 * can end the running tween.
 */
#include "engine/kits/tween_animation.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"

namespace eng {

TJ_REGISTER_COMPONENT(TweenAnimation);
TJ_REGISTER_OPERATION(TweenAnimation, Play);
TJ_REGISTER_OPERATION(TweenAnimation, Stop);

void TweenAnimation::Play() {
    // Ends the earlier tween first, or two would write the same value; this happens even when the
    // checks below then refuse to play.
    Stop();
    if (!isActiveAndEnabled() || !playable()) return;
    // The runner does not call back during the delay, so the starting value has to be set here.
    apply(0);
    TweenOptions options{.ease = ease, .delay = delay, .loop = loop, .unscaledTime = unscaledTime};
    tween_ = Tween::run(*this, duration, options, [this](float t) { apply(t); });
}

void TweenAnimation::Stop() { tween_.stop(); }

void TweenAnimation::onEnable() {
    if (playOnEnable) Play();
}

void TweenAnimation::onDisable() { Stop(); }

bool TweenAnimation::playable() const {
    const std::string where = "TweenAnimation on '" + name() + "': ";
    // Written as a negated comparison so that NaN is refused too; a duration of 0 passes.
    if (!(duration >= 0) || !(delay >= 0)) {
        Log::warning(where + "duration and delay must be 0 or more seconds; it does not play.");
        return false;
    }
    if (property == TweenProperty::AnchoredPosition && !getComponent<RectTransform>()) {
        Log::warning(where +
                     "animates an anchored position, but its object has no "
                     "RectTransform; it does not play.");
        return false;
    }
    return true;
}

void TweenAnimation::apply(float t) {
    // The end value is used directly, free of rounding. Rotations blend as plain numbers: 0 to 360
    // at 0.5 gives 180.
    const Vector3 value = t >= 1 ? to : Vector3::LerpUnclamped(from, to, t);
    Transform& moved = transform();
    switch (property) {
        case TweenProperty::Position:
            moved.setPosition(value);
            break;
        case TweenProperty::LocalPosition:
            moved.setLocalPosition(value);
            break;
        case TweenProperty::LocalScale:
            moved.setLocalScale(value);
            break;
        case TweenProperty::LocalRotation:
            moved.setLocalEulerAngles(value);
            break;
        case TweenProperty::AnchoredPosition:
            // Looked up again on each call, as the component may have gone since playable()
            // checked for it.
            if (auto* rect = getComponent<RectTransform>())
                rect->anchoredPosition = {value.x, value.y};
            break;
    }
}

void TweenAnimation::reflect(FieldVisitor& v) {
    TJ_FIELD(v, property);
    TJ_FIELD(v, from);
    TJ_FIELD(v, to);
    TJ_FIELD(v, duration);
    TJ_FIELD(v, delay);
    TJ_FIELD(v, ease);
    TJ_FIELD(v, loop);
    TJ_FIELD(v, playOnEnable);
    TJ_FIELD(v, unscaledTime);
}

}  // namespace eng
