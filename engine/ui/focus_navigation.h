#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace eng {

class Button;

/// Keyboard and game-controller use of a screen's buttons. The arrow keys, the d-pad and the
/// left stick move the focus to the nearest button in their direction, Tab (Shift+Tab) to the
/// next (previous) one in reading order; Enter, Space or a controller's A press the focused
/// button; Escape or a controller's B press the first of `backButtons` that a click could reach
/// now. Only buttons that a click could reach (shown, usable, not under a panel) take the focus.
/// The first move focuses the top-left button; the focused button wears a ring of `focusColor`.
class FocusNavigation : public Component {
  public:
    /// Tried in order by Escape and B; at most one is pressed.
    std::vector<Ref<Button>> backButtons;
    Color focusColor{1, 0.82f, 0.2f, 1};

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onDisable() override;

    /// The focused button, or null.
    Button* focused() const { return focused_.get(); }

  private:
    /// Buttons a click could reach now, in reading order (top to bottom, then left to right).
    static std::vector<Button*> reachableButtons();
    static bool reachable(const Button& button);
    /// An arrow key, the d-pad or the stick pushed this frame; zero for none.
    Vector2 directionPressed();
    void moveInOrder(const std::vector<Button*>& buttons, int step);
    void moveToward(const std::vector<Button*>& buttons, Vector2 direction);
    bool pressBack();
    void showFocus();

    Ref<Button> focused_;
    Vector2 heldDirection_;
};

}  // namespace eng
