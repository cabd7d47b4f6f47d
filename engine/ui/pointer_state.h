#pragma once
#include <vector>

#include "engine/math/vector2.h"

namespace eng {

class InputSystem;

/// One pointer touching or hovering the window this frame: the mouse or one finger.
struct PointerContact {
    static constexpr int kMouseId = -1;

    /// kMouseId for the mouse, otherwise the finger's touch id.
    int id = kMouseId;
    /// Position in screen pixels, origin at the top left of the window, y downwards.
    Vector2 position;
    /// Went down during this frame (the left mouse button, or the finger touched).
    bool pressedThisFrame = false;
    /// Is down at the end of this frame.
    bool held = false;
    /// Went up during this frame. A quick tap may be pressed and released in one frame.
    bool releasedThisFrame = false;
};

/// Every pointer of one frame, as the user interface reads it. A contact that was present last
/// frame and is missing now counts as cancelled: no click follows.
struct PointerState {
    std::vector<PointerContact> contacts;

    /// The state of a lone mouse at a position.
    static PointerState mouse(Vector2 position, bool pressed, bool held, bool released) {
        PointerState state;
        state.contacts.push_back({PointerContact::kMouseId, position, pressed, held, released});
        return state;
    }
    /// The mouse (its left button) and every finger of the input system's present frame; a
    /// cancelled touch is left out, so it clicks nothing.
    static PointerState fromInput(const InputSystem& input);
};

}  // namespace eng
