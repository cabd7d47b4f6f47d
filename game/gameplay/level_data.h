#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "game/gameplay/item_spawner.h"
#include "game/gameplay/objectives_info.h"
#include "game/gameplay/player_spawn.h"
#include "game/gameplay/reward_data.h"

/// One level of the gameplay scene; level number n is entry n - 1 of the controller's levels.
struct Level_Data {
    /// Root of everything that belongs to the level; activated when the level starts.
    eng::Ref<eng::GameObject> LevelObject;
    /// Where the bike starts (level 1's also serves free mode).
    PlayerSpawn PrimaryPlayer;
    /// Objects placed at their spawn points at start, in order.
    std::vector<ItemSpawner> Items;
    /// The objectives, in the order they are to be completed.
    std::vector<Objectives_Info> Objectives;
    /// The level has a countdown.
    bool isTimeBased = false;
    /// The level time is Minutes * 60 + Seconds seconds.
    int Minutes = 0;
    int Seconds = 0;
    /// A win pays the matching bands of RewardLevels.
    bool GiveReward = false;
    std::vector<Reward_Data> RewardLevels;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, LevelObject);
        TJ_FIELD(v, PrimaryPlayer);
        TJ_FIELD(v, Items);
        TJ_FIELD(v, Objectives);
        TJ_FIELD(v, isTimeBased);
        TJ_FIELD(v, Minutes);
        TJ_FIELD(v, Seconds);
        TJ_FIELD(v, GiveReward);
        TJ_FIELD(v, RewardLevels);
    }
};
