/*
 * Ignores polling, counts rumble requests and keeps the last screen sleep setting.
 */
#include "engine/input/null_input_backend.h"

namespace eng {

void NullInputBackend::pollEvents(InputSystem&) {}

void NullInputBackend::rumble() { ++rumbleCount_; }

void NullInputBackend::setScreenSleepAllowed(bool allowed) { screenSleepAllowed_ = allowed; }

}  // namespace eng
