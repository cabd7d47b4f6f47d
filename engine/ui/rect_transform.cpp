/*
 * Computes a widget's screen rectangle, pivot and unit scale from its parent's finished frame, so
 * frames must be placed from the root down. The returned unit scale includes the widget's own
 * scale and so reaches its children's offsets and sizes.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(RectTransform);

UiFrame RectTransform::place(const UiFrame& parent, const RectTransform* rect,
                             const Transform& transform) {
    const Vector2 anchorMin = rect ? rect->anchorMin : Vector2{0, 0};
    const Vector2 anchorMax = rect ? rect->anchorMax : Vector2{1, 1};
    const Vector2 pivot = rect ? rect->pivot : Vector2{0.5f, 0.5f};
    const Vector2 sizeDelta = rect ? rect->sizeDelta : Vector2{0, 0};
    const Vector3 local = transform.localPosition();
    const Vector2 offset = (rect ? rect->anchoredPosition : Vector2{}) + Vector2{local.x, local.y};
    const Vector3 scale3 = transform.localScale();
    const Vector2 scale{scale3.x, scale3.y};
    const Vector2 unit = parent.unitScale;

    // Screen y grows downwards, the widget's own y upwards: fractions count from the bottom.
    const ScreenRect& p = parent.rect;
    const float bottom = p.y + p.height;
    const float left = p.x + anchorMin.x * p.width;
    const float right = p.x + anchorMax.x * p.width;
    const float low = bottom - anchorMin.y * p.height;
    const float high = bottom - anchorMax.y * p.height;

    // With a 1280 wide parent and unit scale 1, anchors 0 and 1 with sizeDelta -20 give 1260;
    // equal anchors leave sizeDelta alone as the width.
    const float width = ((right - left) + sizeDelta.x * unit.x) * scale.x;
    const float height = ((low - high) + sizeDelta.y * unit.y) * scale.y;
    // The widget's own scale is left out here, so scaling keeps the pivot in place.
    const float pivotX = left + (right - left) * pivot.x + offset.x * unit.x;
    const float pivotY = low - (low - high) * pivot.y - offset.y * unit.y;

    UiFrame frame;
    // The rectangle starts at its top edge, hence 1 - pivot.y: a pivot at height 310 with fraction
    // 0.5 and height 100 gives a top of 260.
    frame.rect = {pivotX - pivot.x * width, pivotY - (1 - pivot.y) * height, width, height};
    frame.pivot = {pivotX, pivotY};
    frame.unitScale = Vector2::Scale(unit, scale);
    return frame;
}

void RectTransform::reflect(FieldVisitor& v) {
    TJ_FIELD(v, anchorMin);
    TJ_FIELD(v, anchorMax);
    TJ_FIELD(v, pivot);
    TJ_FIELD(v, anchoredPosition);
    TJ_FIELD(v, sizeDelta);
}

}  // namespace eng
