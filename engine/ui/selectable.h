#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace eng {

class Graphic;

/// Base of the widgets a pointer can press: button, slider, dropdown. A press lands on the
/// top-most raycast target graphic under the pointer and goes to the nearest enabled widget on
/// that graphic's object or above it. A widget that is not interactable (itself, or through a
/// canvas group above it) still takes the press, so nothing below it sees it, but does nothing
/// with it. The widget tints its target graphic (by default the graphic on its own object) with
/// the colour of its state.
class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable itself and allowed by every canvas group above it.
    bool isInteractable() const;
    /// A pointer pressed this widget, is still down and is still over it (on-screen pedals).
    bool isHeld() const;
    /// A pointer is over the widget (the mouse hovering, or a finger down on it).
    bool isHovered() const;
    /// The tint of the present state: disabled, pressed, highlighted or normal.
    Color stateColor() const;
    /// The graphic that shows the state: targetGraphic, or the first graphic on this object.
    Graphic* shownGraphic() const;

    void reflect(FieldVisitor& v) override;

  protected:
    friend class UiSystem;
    /// A pointer went down on the widget while it is interactable (position in screen pixels).
    virtual void pointerDown(Vector2) {}
    /// The pointer that went down on the widget moved while held (position in screen pixels).
    virtual void pointerDrag(Vector2) {}
    /// The pointer went up over the widget it went down on, while it is interactable.
    virtual void pointerClick() {}
};

}  // namespace eng
