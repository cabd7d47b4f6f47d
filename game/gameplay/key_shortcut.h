#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/key.h"

namespace eng {
class Button;
class FieldVisitor;
}  // namespace eng

/// A key that stands for buttons of the interface: when it is pressed, the first of `buttons`
/// that a click could reach now (shown, usable and not covered by a panel) is pressed, and
/// makes the calls the scene binds to it. Escape stands for the resume button while the pause
/// panel is open and for the pause button while the ride goes on; over the outcome panels it
/// reaches neither.
class KeyShortcut : public eng::Component {
  public:
    /// The key's name as input scripts write it ("Escape", "N").
    std::string key;
    /// Tried in order; at most one is pressed.
    std::vector<eng::Ref<eng::Button>> buttons;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    /// Works every frame, also while time stands still.
    void update() override;

  private:
    /// Shown, usable and the widget a click on its centre would reach.
    static bool reachable(const eng::Button& button);

    eng::Key key_ = eng::Key::None;
};
