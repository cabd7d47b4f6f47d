/*
 * Reads the raw device states of the current engine's input system, without merging in controllers
 * or virtual controls. Down and up queries give the changes latched for this frame.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace eng {

bool Input::getKey(Key key) { return InputSystem::current().keyboardKey(key).held(); }
bool Input::getKeyDown(Key key) {
    return InputSystem::current().keyboardKey(key).pressedThisFrame();
}
bool Input::getKeyUp(Key key) {
    return InputSystem::current().keyboardKey(key).releasedThisFrame();
}

Vector2 Input::mousePosition() { return InputSystem::current().mousePosition(); }
// An index outside the known buttons reads as not held, pressed or released.
bool Input::getMouseButton(int button) { return InputSystem::current().mouseButton(button).held(); }
bool Input::getMouseButtonDown(int button) {
    return InputSystem::current().mouseButton(button).pressedThisFrame();
}
bool Input::getMouseButtonUp(int button) {
    return InputSystem::current().mouseButton(button).releasedThisFrame();
}

int Input::touchCount() { return static_cast<int>(InputSystem::current().touches().size()); }
// The list is rebuilt at each sample, so copy a touch to keep it longer.
const std::vector<Touch>& Input::touches() { return InputSystem::current().touches(); }

}  // namespace eng
