/*
 * Holds named axes and buttons plus a key table, written by setters and read by polling. Button
 * and key changes go through ButtonState and need latch() once a frame to become visible, while an
 * axis value takes effect at once.
 */
#include "engine/input/virtual_controls.h"

#include <algorithm>
#include <cmath>

namespace eng {

void VirtualControls::setAxis(std::string_view name, float value) {
    // std::clamp lets a NaN through, since comparisons with it are false.
    if (std::isnan(value)) value = 0;
    float clamped = std::clamp(value, -1.0f, 1.0f);
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = clamped;
    else
        axes_.emplace(std::string(name), clamped);
}

float VirtualControls::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool VirtualControls::hasAxis(std::string_view name) const { return axes_.contains(name); }

void VirtualControls::setButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
    it->second.set(held);
}

const ButtonState* VirtualControls::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

void VirtualControls::setKey(Key key, bool held) {
    if (key == Key::None || key == Key::Count) return;
    keys_[static_cast<std::size_t>(key)].set(held);
}

void VirtualControls::latch() {
    for (auto& [name, state] : buttons_) state.latch();
    for (ButtonState& state : keys_) state.latch();
}

void VirtualControls::releaseAll() {
    // Entries stay in the maps, so hasAxis() still returns true and pointers from button() stay
    // valid. Releases wait for latch() just as presses do.
    for (auto& [name, value] : axes_) value = 0;
    for (auto& [name, state] : buttons_) state.set(false);
    for (ButtonState& state : keys_) state.set(false);
}

}  // namespace eng
