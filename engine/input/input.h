#pragma once
#include <vector>

#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"

namespace eng {

/// The keyboard, mouse and touch screen of the current engine, as sampled for this frame.
/// For the game's controls (merged with controllers and on-screen widgets) use ControlsKit.
class Input {
  public:
    /// The key is held down on the keyboard.
    static bool getKey(Key key);
    /// The key went down since the previous frame.
    static bool getKeyDown(Key key);
    /// The key went up since the previous frame.
    static bool getKeyUp(Key key);

    /// Window pixels, origin at the top left, y downwards.
    static Vector2 mousePosition();
    /// 0 left, 1 right, 2 middle.
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);

    static int touchCount();
    /// The fingers on the screen this frame.
    static const std::vector<Touch>& touches();
};

}  // namespace eng
