#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/state/player_stats.h"

/// The player's lasting progress. The game keeps exactly one record, `SaveData::Instance`, for
/// the whole run; code changes its fields directly and saves through `KVX_SaveLoad`.
/// The fields are in file order.
class SaveData {
  public:
    /// The record every scene shares; empty until the first scene controller creates it.
    static std::unique_ptr<SaveData> Instance;

    /// A new record with the defaults: levels 1, no coins, no bikes, every flag false.
    SaveData() = default;
    /// A record of these eight data fields with an empty digest.
    SaveData(bool ads, bool unlockLevel, bool unlockPlayer, int rateUs, int levels, int levels2,
             int coins, std::vector<PlayerStats> _players);

    /// Adds to the coin balance (a negative amount takes away). The balance stops at the limits
    /// of a 32-bit integer instead of wrapping round: a rich player stays rich.
    void AddCoins(int amount);

    bool RemoveAds = false;
    /// Level selection unlocks every playable level.
    bool UnlockLevels = false;
    /// Bike selection treats every bike as unlocked.
    bool UnlockPlayer = false;
    /// 1 once a gameplay scene has started.
    int RateUs = 0;
    /// Highest unlocked level of the first track (1 to 10).
    int Level = 1;
    /// Highest unlocked level of the second track, counted from 1.
    int Level2 = 1;
    /// Coin balance.
    int Coins = 0;
    /// One entry per bike, in catalogue order.
    std::vector<PlayerStats> Players;
    /// SHA-256 of the record's text with this member empty, as 64 lowercase hex digits.
    std::string hashOfSaveData;
};
