#pragma once
#include <string_view>

#include "engine/input/key.h"

namespace eng {

/// The on-screen controls kit: the game's controls by name, merged from the keyboard, game
/// controllers, on-screen widgets and scripted input (see InputSystem for the merge). The game
/// reads its input through this alone.
///   axes     "Horizontal" (steering, -1 left .. 1 right), "Vertical" (-1 back .. 1 forward)
///   button   "Jump" (Space, a controller's A, or the on-screen button)
///   keys     any Key, pressed this frame or held
class ControlsKit {
  public:
    /// -1..1.
    static float getAxis(std::string_view name);
    /// Held now.
    static bool getButton(std::string_view name);
    /// Pressed since the previous frame.
    static bool getButtonDown(std::string_view name);
    /// Released since the previous frame and not held by another source.
    static bool getButtonUp(std::string_view name);
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);

    /// For on-screen sticks and pedals: the axis keeps this value (clamped to -1..1) until set
    /// again.
    static void setVirtualAxis(std::string_view name, float value);
    /// For on-screen buttons: held until set false; the press shows from the next frame.
    static void setVirtualButton(std::string_view name, bool held);
    static void setVirtualKey(Key key, bool held);
    /// Centres every on-screen axis and lets go of every on-screen button and key.
    static void releaseVirtual();
};

}  // namespace eng
