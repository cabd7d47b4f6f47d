#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace eng {

class Button;
class Selectable;

/// Keyboard and game-controller use of a screen's buttons and dropdowns. The arrow keys, the
/// d-pad and the left stick move the focus to the nearest widget in their direction, Tab
/// (Shift+Tab) to the next (previous) one in reading order; Enter, Space or a controller's A
/// press the focused button, or move the focused dropdown to its next option (after the last,
/// the first); Escape or a controller's B press the first of `backButtons` that a click could
/// reach now. Only widgets that a click could reach (shown, usable, not under a panel) take the
/// focus. The first move focuses the top-left one; the focused widget wears a ring of
/// `focusColor`.
class FocusNavigation : public Component {
  public:
    /// Tried in order by Escape and B; at most one is pressed.
    std::vector<Ref<Button>> backButtons;
    Color focusColor{1, 0.82f, 0.2f, 1};

    void reflect(FieldVisitor& v) override;
    void update() override;
    void onDisable() override;

    /// The focused widget, or null.
    Selectable* focused() const { return focused_.get(); }

  private:
    /// Buttons and dropdowns a click could reach now, in reading order (top to bottom, then
    /// left to right).
    static std::vector<Selectable*> reachableWidgets();
    static bool reachable(const Selectable& widget);
    /// An arrow key, the d-pad or the stick pushed this frame; zero for none.
    Vector2 directionPressed();
    void moveInOrder(const std::vector<Selectable*>& widgets, int step);
    void moveToward(const std::vector<Selectable*>& widgets, Vector2 direction);
    void pressFocused();
    bool pressBack();
    void showFocus();

    Ref<Selectable> focused_;
    Vector2 heldDirection_;
};

}  // namespace eng
