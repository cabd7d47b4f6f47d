#pragma once
#include "engine/math/vector2.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in this frame.
struct Touch {
    /// Stays the same from Began to Ended.
    long long id = 0;
    /// Window pixels, origin at the top left, y downwards.
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace eng
