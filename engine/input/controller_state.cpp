/*
 * Holds the latest stick, trigger and button values of one controller and turns them into game
 * axes and key equivalents. Axis values count as soon as they are set, while button presses and
 * releases show only after latch(). The dead zone is applied when an axis is combined, so axis()
 * still gives the clamped device value.
 */
#include "engine/input/controller_state.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Centre dead zone, the rest of the travel stretched back to 0..1.
float withDeadZone(float value) {
    float magnitude = std::fabs(value);
    if (magnitude <= ControllerState::kDeadZone) return 0;
    // With a dead zone of 0.2, a value of 0.6 becomes 0.4 / 0.8 = 0.5, and output grows from 0 at
    // the edge without a jump.
    float scaled = (magnitude - ControllerState::kDeadZone) / (1 - ControllerState::kDeadZone);
    return std::copysign(std::min(scaled, 1.0f), value);
}

struct KeyButton {
    Key key;
    ControllerButton button;
};
// The d-pad is left out because it feeds the axes instead.
constexpr KeyButton kKeyButtons[] = {
    {Key::Space, ControllerButton::A},
    {Key::LeftShift, ControllerButton::X},
    {Key::PageUp, ControllerButton::RightShoulder},
    {Key::PageDown, ControllerButton::LeftShoulder},
    {Key::G, ControllerButton::B},
    {Key::C, ControllerButton::Y},
    {Key::E, ControllerButton::Back},
    {Key::Escape, ControllerButton::Start},
};

}  // namespace

float strongerAxis(float first, float second) {
    return std::fabs(second) > std::fabs(first) ? second : first;
}

void ControllerState::setAxis(ControllerAxis axis, float value) {
    bool trigger = axis == ControllerAxis::TriggerLeft || axis == ControllerAxis::TriggerRight;
    axes_[index(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void ControllerState::setButton(ControllerButton button, bool held) {
    buttons_[index(button)].set(held);
}

void ControllerState::latch() {
    for (ButtonState& b : buttons_) b.latch();
}

float ControllerState::dpad(ControllerButton negative, ControllerButton positive) const {
    // Opposite directions held together cancel to 0.
    return (button(positive).held() ? 1.0f : 0.0f) - (button(negative).held() ? 1.0f : 0.0f);
}

float ControllerState::horizontal() const {
    return strongerAxis(withDeadZone(axis(ControllerAxis::LeftX)),
                        dpad(ControllerButton::DpadLeft, ControllerButton::DpadRight));
}

float ControllerState::vertical() const {
    // Devices report y downwards, so the sign is flipped to make stick up positive.
    float stick = -withDeadZone(axis(ControllerAxis::LeftY));
    // Both triggers act against each other: right 0.9 and left 0.1 give 0.8.
    float triggers = axis(ControllerAxis::TriggerRight) - axis(ControllerAxis::TriggerLeft);
    float pad = dpad(ControllerButton::DpadDown, ControllerButton::DpadUp);
    return strongerAxis(strongerAxis(stick, pad), triggers);
}

std::optional<ControllerButton> ControllerState::buttonForKey(Key key) {
    for (const KeyButton& entry : kKeyButtons)
        if (entry.key == key) return entry.button;
    return std::nullopt;
}

}  // namespace eng
