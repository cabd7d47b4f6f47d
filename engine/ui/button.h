#pragma once
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

/// A push button: its click listeners run when a pointer goes down and up again over it while
/// it is interactable. Game code adds its listeners in code. isHeld() tells whether it is being
/// held down, for on-screen pedals.
class Button : public Selectable {
  public:
    UiEvent<> onClick;

    /// Runs the click listeners as a press would: only when the button is active, enabled and
    /// interactable. Returns whether it ran them.
    bool press();

  protected:
    void pointerClick() override { press(); }
};

}  // namespace eng
