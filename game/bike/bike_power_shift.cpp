/*
 * Drains or refills a gauge on each call, and locks the power shift once the gauge is found empty
 * until enough has been regained.
 */
#include "game/bike/bike_power_shift.h"

#include "engine/math/math_helpers.h"

using eng::math::MoveTowards;

bool BikePowerShift::step(PowerShiftState& state, bool shift, int currentGear, float speed,
                          float dt) {
    if (shift && currentGear >= 2 && speed > 50 && state.shifmotor) {
        state.shifting = true;
        // Tested before the decrease, so the gauge shows 0 for one call before it locks.
        if (state.powerShift == 0) state.shifmotor = false;
        state.powerShift = MoveTowards(state.powerShift, 0, dt * 10);
        return true;
    }
    state.shifting = false;
    // Tested before the refill: from empty, it takes just over 4 seconds of summed dt to unlock.
    if (state.powerShift > 20) state.shifmotor = true;
    state.powerShift = MoveTowards(state.powerShift, 100, dt * 5);
    return false;
}

float BikePowerShift::exhaustTarget(const PowerShiftState& state) {
    return state.shifting && state.powerShift > 0 ? 50.0f : 0.0f;
}
