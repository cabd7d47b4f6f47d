/*
 * Reads and sets the current clock's values, so a clock must exist before any of these calls.
 */
#include "engine/time/time.h"

#include <algorithm>

#include "engine/time/clock.h"

namespace eng {

namespace {
TimeState& state() { return Clock::current().state(); }
}  // namespace

float Time::deltaTime() { return state().inFixedStep ? TimeState::kFixedStep : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return TimeState::kFixedStep; }
float Time::timeScale() { return state().timeScale; }
// Zero, negative and NaN scales all fail the comparison and store 0.
void Time::setTimeScale(float scale) { state().timeScale = scale > 0 ? scale : 0; }
float Time::time() {
    return static_cast<float>(state().inFixedStep ? state().fixedTime : state().scaledTime);
}
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::timeSinceLevelLoad() {
    // Subtracts in double before narrowing, so a long run doesn't coarsen the result.
    return static_cast<float>(state().scaledTime - state().levelLoadTime);
}
std::int64_t Time::frameCount() { return state().frameCount; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) {
    // The limit can't go below one fixed step: 0.005 is stored as 0.02.
    state().maximumDeltaTime = std::max(seconds, TimeState::kFixedStep);
}
bool Time::inFixedStep() { return state().inFixedStep; }

}  // namespace eng
