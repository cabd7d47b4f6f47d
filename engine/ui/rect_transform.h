#pragma once
#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_frame.h"

namespace eng {

/// The rectangle of a widget inside its parent's rectangle, beside the object's Transform.
/// Anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top right); the
/// anchored position moves the pivot away from its anchor point and sizeDelta adds to the
/// anchored size, both in reference pixels with y upwards. The Transform still counts: its
/// local position (x, y) adds to the anchored position, its local scale (x, y) scales the
/// rectangle and its children about the pivot, and its rotation about z turns the drawing of an
/// image (presses ignore rotation).
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the rectangle that sits at the anchored position, as fractions of its size.
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    /// Places an object's rectangle inside its parent's frame: by its RectTransform, or filling
    /// the parent when it has none (rect may be null).
    static UiFrame place(const UiFrame& parent, const RectTransform* rect,
                         const Transform& transform);

    void reflect(FieldVisitor& v) override;
};

}  // namespace eng
