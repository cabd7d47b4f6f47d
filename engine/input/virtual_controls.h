#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/input/button_state.h"
#include "engine/input/key.h"

namespace eng {

/// Axes, buttons and keys set by software rather than a device: on-screen sticks and buttons,
/// scripted input and the autopilot. They merge with the keyboard and controllers.
class VirtualControls {
  public:
    /// Sets an axis by name to value, clamped to -1..1; it stays until set again.
    void setAxis(std::string_view name, float value);
    /// The axis value, 0 when never set.
    float axis(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    void setButton(std::string_view name, bool held);
    /// The button's state, or nullptr when never set.
    const ButtonState* button(std::string_view name) const;

    void setKey(Key key, bool held);
    const ButtonState& key(Key key) const { return keys_[static_cast<std::size_t>(key)]; }

    /// Makes the changes since the previous frame visible as pressed / released this frame.
    void latch();
    /// Centres every axis and lets go of every button and key.
    void releaseAll();

  private:
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::array<ButtonState, kKeyCount> keys_{};
};

}  // namespace eng
