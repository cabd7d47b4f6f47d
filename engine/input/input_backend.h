#pragma once

namespace eng {

class InputSystem;

/// The devices behind the input system. Two implementations: SDL in a window (keyboard, mouse,
/// touch and game controllers from the window's events), and a null back-end for headless runs
/// and tests, where scripts, the autopilot and tests feed the input system directly.
class InputBackend {
  public:
    virtual ~InputBackend() = default;

    /// Hands every device change since the last call to the input system: keys, mouse buttons
    /// and position, fingers, controllers, and the window losing the focus.
    virtual void pollEvents(InputSystem& input) = 0;
    /// One short rumble on every game controller.
    virtual void rumble() = 0;
    /// Lets the screen blank and sleep (true) or keeps it on (false).
    virtual void setScreenSleepAllowed(bool allowed) = 0;
};

}  // namespace eng
