#pragma once
#include "engine/serialize/event_bindings.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

/// A push button: its click listeners run when a pointer goes down and up again over it while
/// it is interactable. Game code adds its listeners in code; the scene file binds further calls
/// ("onClick"), which run after them. isHeld() tells whether it is being held down, for
/// on-screen pedals.
class Button : public Selectable {
  public:
    UiEvent<> onClick;
    /// The calls the scene file binds to a click, in file order.
    EventBindings onClickBindings;

    /// Runs the click listeners, then the bound calls, as a press would: only when the button
    /// is active, enabled and interactable. Returns whether it ran them.
    bool press();

    void reflect(FieldVisitor& v) override;

  protected:
    void pointerClick() override { press(); }
};

}  // namespace eng
