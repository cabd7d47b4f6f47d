#include "engine/ui/pointer_state.h"

#include "engine/input/input_system.h"

namespace eng {

PointerState PointerState::fromInput(const InputSystem& input) {
    const ButtonState& left = input.mouseButton(0);
    PointerState state = mouse(input.mousePosition(), left.pressedThisFrame(), left.held(),
                               left.releasedThisFrame());
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Canceled) continue;
        const bool ended = touch.phase == TouchPhase::Ended;
        // Touch ids are 64-bit; the user interface only needs them to stay apart while down.
        const int id = static_cast<int>(touch.id & 0x3fffffff);
        state.contacts.push_back(
            {id, touch.position, touch.phase == TouchPhase::Began, !ended, ended});
    }
    return state;
}

}  // namespace eng
