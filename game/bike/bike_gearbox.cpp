/*
 * Moves the gear index up or down and starts the timers that hold off the next change. Index 0 is
 * shared: in a manual box NeutralGear tells neutral from reverse, so crossing between those two
 * leaves the index alone.
 */
#include "game/bike/bike_gearbox.h"

bool BikeGearbox::shiftUp(GearboxState& state, int gearCount, bool automatic, float now) {
    if (now < state.shiftDelay) return false;
    // With six ratios, index 5 is the top gear.
    if (state.currentGear >= gearCount - 1) return false;
    if (automatic || state.currentGear != 0) {
        state.currentGear += 1;
    } else if (state.NeutralGear) {
        state.currentGear = 1;
        state.NeutralGear = false;
    } else {
        state.NeutralGear = true;  // reverse -> neutral
    }
    state.shiftDelay = now + 1.0f;
    state.shiftTime = 1.0f;
    return true;
}

bool BikeGearbox::shiftDown(GearboxState& state, bool automatic, float now) {
    if (now < state.shiftDelay) return false;
    // Manual neutral passes this test although its index is 0, because reverse still lies below
    // it.
    if (state.currentGear <= 0 && !state.NeutralGear) return false;
    // An automatic box has no neutral below reverse: never go under gear 0.
    if (automatic && state.currentGear <= 0) return false;
    if (automatic) {
        state.currentGear -= 1;
    } else if (state.currentGear == 0) {
        state.NeutralGear = false;  // neutral -> reverse
    } else if (state.currentGear == 1) {
        if (!state.NeutralGear) {
            state.currentGear = 0;
            state.NeutralGear = true;  // 1st -> neutral
        }
    } else {
        state.currentGear -= 1;
    }
    state.shiftTime = 2.0f;
    state.shiftDelay = now + 0.1f;
    return true;
}
