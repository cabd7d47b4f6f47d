#pragma once
#include <array>
#include <cstddef>
#include <optional>

#include "engine/input/button_state.h"
#include "engine/input/key.h"

namespace eng {

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// clang-format off
enum class ControllerButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// clang-format on

/// One game controller's sticks, triggers and buttons, and what they mean to the game:
///   left stick and d-pad      axes "Horizontal" and "Vertical" (stick up is +1)
///   right / left trigger      "Vertical" +1 / -1 (throttle and brake)
///   A                         Space (the "Jump" button: hand brake)
///   X                         LeftShift (power shift)
///   right / left shoulder     PageUp / PageDown (gears)
///   B, Y, Back, Start         G (upright push), C (camera view), E (police lights), Escape
class ControllerState {
  public:
    /// Stick values below this share of full travel count as centred.
    static constexpr float kDeadZone = 0.2f;

    /// Sticks -1..1 with y downwards, as devices report them; triggers 0..1.
    void setAxis(ControllerAxis axis, float value);
    void setButton(ControllerButton button, bool held);
    void latch();

    float axis(ControllerAxis axis) const { return axes_[index(axis)]; }
    const ButtonState& button(ControllerButton button) const { return buttons_[index(button)]; }
    /// -1..1 from the left stick or the d-pad, whichever is further out.
    float horizontal() const;
    /// -1..1 from the left stick, the d-pad or the triggers, whichever is further out.
    float vertical() const;

    /// The button that stands for a key, if any.
    static std::optional<ControllerButton> buttonForKey(Key key);

  private:
    template <class E>
    static std::size_t index(E e) {
        return static_cast<std::size_t>(e);
    }
    float dpad(ControllerButton negative, ControllerButton positive) const;

    std::array<float, static_cast<std::size_t>(ControllerAxis::Count)> axes_{};
    std::array<ButtonState, static_cast<std::size_t>(ControllerButton::Count)> buttons_{};
};

/// The value of larger magnitude; a tie keeps the first.
float strongerAxis(float first, float second);

}  // namespace eng
