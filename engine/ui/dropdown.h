#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/serialize/event_bindings.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Text;

/// A choice among text options. A click opens the list of options below the dropdown (above it
/// when there is no room); a click on an option picks it, a click anywhere else closes the list.
/// The caption label shows the chosen option.
class Dropdown : public Selectable {
  public:
    Ref<Text> captionText;
    /// Called with the new value whenever the value is set to something new.
    UiEvent<int> onValueChanged;
    /// The calls the scene file binds to a change ("onValueChanged"), run after the listeners;
    /// one to an operation taking a whole number and given no argument gets the new value.
    EventBindings onValueChangedBindings{EventBindings::Kind::Int};

    const std::vector<std::string>& options() const { return options_; }
    /// Appends options at the end; the value stays.
    void addOptions(const std::vector<std::string>& labels);
    /// Removes every option; the value becomes 0.
    void clearOptions();

    int value() const { return value_; }
    /// Chooses an option by position. A value equal to the present one is ignored, as is any
    /// value while there are no options; otherwise the value is clamped to the options (a
    /// negative position becomes 0) and the listeners are called with it, even when clamping
    /// brought it back to the present value.
    void setValue(int value);
    void setValueWithoutNotify(int value);

    /// Opens or closes the list of options.
    void show();
    void hide();
    bool isExpanded() const;

    /// Writes the chosen option into the caption label ("" when there is none).
    void refreshShownValue();

    void onEnable() override;
    void onDisable() override;
    void reflect(FieldVisitor& v) override;

  protected:
    void pointerClick() override { show(); }

  private:
    void set(int value, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
};

}  // namespace eng
