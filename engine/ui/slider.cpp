/*
 * Turns pointer positions into a value kept between two limits and shows it by moving the anchors
 * of the fill and the handle. Changes from code and from the pointer both end in set(), which
 * clamps, stores, updates the visuals and then notifies. reflect() hands value_ to the visitor
 * directly, so onEnable() clamps it and updates the visuals, without notifying.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/math/math_helpers.h"
#include "engine/serialize/fields.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

TJ_REGISTER_COMPONENT(Slider);

void Slider::setValue(float value) { set(value, true); }

void Slider::setValueWithoutNotify(float value) { set(value, false); }

float Slider::normalizedValue() const { return math::InverseLerp(minValue, maxValue, value_); }

void Slider::setNormalizedValue(float t) {
    setValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(t)));
}

void Slider::onEnable() {
    value_ = clamped(value_);
    updateVisuals();
}

float Slider::clamped(float value) const {
    // std::clamp needs its low bound first, so the limits are sorted here in case minValue is
    // above maxValue.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // Halves go to the even neighbour, so 0.5 steps do not all drift upwards.
    if (wholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::set(float value, bool notify) {
    const float next = clamped(value);
    // An unchanged result ends here: with wholeNumbers, dragging from 3.2 to 3.4 gives 3 both
    // times and notifies nobody.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (!notify) return;
    onValueChanged.invoke(value_);
    onValueChangedBindings.invoke(value_);
}

void Slider::followPointer(Vector2 position) {
    const RectTransform* part = handleRect ? handleRect.get() : fillRect.get();
    Transform* trackParent = part ? part->transform().parent() : nullptr;
    const GameObject& track = trackParent ? trackParent->gameObject() : gameObject();
    const std::optional<UiFrame> frame = Engine::current().system<UiSystem>().frameOf(track);
    if (!frame || frame->rect.width <= 0) return;
    // With a track at x 100 and 200 wide, a pointer at 150 gives 0.25, which is 2.5 in a range of
    // 0 to 10. Positions beyond the ends are clamped by setNormalizedValue().
    setNormalizedValue((position.x - frame->rect.x) / frame->rect.width);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    TJ_FIELD(v, minValue);
    TJ_FIELD(v, maxValue);
    TJ_FIELD(v, wholeNumbers);
    field(v, "value", value_);
    TJ_FIELD(v, fillRect);
    TJ_FIELD(v, handleRect);
    field(v, "onValueChanged", onValueChangedBindings);
}

}  // namespace eng
