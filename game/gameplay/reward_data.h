#pragma once
#include <vector>

#include "engine/serialize/fields.h"
#include "game/gameplay/reward_info.h"

/// A reward band: what a win pays when the share of the level time still left, in whole percent,
/// lies in MinTime..MaxTime (both inclusive).
struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    /// Paid in order.
    std::vector<Reward_Info> RewardInfo;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, MinTime);
        TJ_FIELD(v, MaxTime);
        TJ_FIELD(v, RewardInfo);
    }
};
