#pragma once
#include "engine/serialize/fields.h"
#include "game/gameplay/reward_types.h"

/// One reward of a reward band.
struct Reward_Info {
    RewardTypes RewardType = RewardTypes::Coins;
    /// For coins: added to the coin balance.
    int RewardAmount = 0;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, RewardType);
        TJ_FIELD(v, RewardAmount);
    }
};
