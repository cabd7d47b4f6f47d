#pragma once

/// The power-shift gauge and its state.
struct PowerShiftState {
    /// Power shift in progress (it drives the wheelie).
    bool shifting = false;
    /// Power shift available.
    bool shifmotor = false;
    /// Gauge, 0..100.
    float powerShift = 100;
};

/// The power shift: while held in gear 2 or above, faster than 50 units per second and
/// available, it drains the gauge by dt * 10 per call; otherwise the gauge refills by dt * 5
/// and becomes available again above 20. The physics step calls it once per wheel.
class BikePowerShift {
  public:
    /// One call of dt seconds; returns whether the power shift runs.
    static bool step(PowerShiftState& state, bool shift, int currentGear, float speed, float dt);
    /// Emission rate the exhaust effects move towards.
    static float exhaustTarget(const PowerShiftState& state);
};
