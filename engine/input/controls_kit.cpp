/*
 * Forwards each call to the input system of the current engine and keeps no state of its own.
 * Queries read the merged sources, while the virtual setters write to the on-screen controls that
 * are one of those sources.
 */
#include "engine/input/controls_kit.h"

#include "engine/input/input_system.h"

namespace eng {

// A name other than "Horizontal" or "Vertical" is looked up among the virtual axes alone, and an
// unknown one logs a single warning.
float ControlsKit::getAxis(std::string_view name) { return InputSystem::current().axis(name); }
bool ControlsKit::getButton(std::string_view name) { return InputSystem::current().button(name); }
bool ControlsKit::getButtonDown(std::string_view name) {
    return InputSystem::current().buttonDown(name);
}
bool ControlsKit::getButtonUp(std::string_view name) {
    return InputSystem::current().buttonUp(name);
}
bool ControlsKit::getKey(Key key) { return InputSystem::current().key(key); }
bool ControlsKit::getKeyDown(Key key) { return InputSystem::current().keyDown(key); }
bool ControlsKit::getKeyUp(Key key) { return InputSystem::current().keyUp(key); }

void ControlsKit::setVirtualAxis(std::string_view name, float value) {
    InputSystem::current().virtualControls().setAxis(name, value);
}
void ControlsKit::setVirtualButton(std::string_view name, bool held) {
    InputSystem::current().virtualControls().setButton(name, held);
}
void ControlsKit::setVirtualKey(Key key, bool held) {
    InputSystem::current().virtualControls().setKey(key, held);
}
void ControlsKit::releaseVirtual() { InputSystem::current().virtualControls().releaseAll(); }

}  // namespace eng
