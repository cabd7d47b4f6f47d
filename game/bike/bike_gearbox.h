#pragma once

/// The gearbox state of the bike: gear index, neutral, and the two timers of a gear change.
struct GearboxState {
    /// Index into the gear ratios: 0 reverse (or neutral in a manual box), 1.. forward.
    int currentGear = 0;
    bool NeutralGear = true;
    /// Earliest time of the next change, seconds since the scene was loaded.
    float shiftDelay = 0;
    /// Gear-change sound hold; the physics step counts it down by 0.1.
    float shiftTime = 0;
};

/// Gear changes. An automatic box runs reverse and the forward gears; a manual box runs
/// reverse <-> neutral <-> 1st <-> ... <-> top. An up-shift blocks further changes for 1 s, a
/// down-shift for 0.1 s.
class BikeGearbox {
  public:
    /// One gear up at time `now`; false (state untouched) when rate-limited or in the top gear.
    /// True means the gear-change sound is to be played.
    static bool shiftUp(GearboxState& state, int gearCount, bool automatic, float now);
    /// One gear down; false when rate-limited or already in reverse.
    static bool shiftDown(GearboxState& state, bool automatic, float now);
};
