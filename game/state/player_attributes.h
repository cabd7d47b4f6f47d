#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/fields.h"

/// One bike of the bike-selection catalogue, set in the scene, in display order.
struct PlayerAttributes {
    /// The bike's identity, matched against the saved `PlayerStats::Name`.
    std::string Name;
    /// Shown while the bike is locked.
    std::string Info;
    /// The bike's model in the selection scene.
    eng::Ref<eng::GameObject> PlayerObject;
    /// Ratings on a scale of 0 to 100.
    int Speed = 0;
    int Handling = 0;
    int Acceleration = 0;
    /// Taken from the save at start; cleared by an unlock.
    bool Locked = false;
    bool UnlockThroughIAP = false;
    /// The bike is offered for `CoinsPrice` coins.
    bool UnlockThroughCoins = false;
    int CoinsPrice = 0;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, Name);
        TJ_FIELD(v, Info);
        TJ_FIELD(v, PlayerObject);
        TJ_FIELD(v, Speed);
        TJ_FIELD(v, Handling);
        TJ_FIELD(v, Acceleration);
        TJ_FIELD(v, Locked);
        TJ_FIELD(v, UnlockThroughIAP);
        TJ_FIELD(v, UnlockThroughCoins);
        TJ_FIELD(v, CoinsPrice);
    }
};
