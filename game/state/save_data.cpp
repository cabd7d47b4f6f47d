/*
 * Defines the shared record's storage, builds a record from given values and keeps coin changes
 * inside the range of an int.
 */
#include "game/state/save_data.h"

#include <cstdint>
#include <limits>
#include <utility>

std::unique_ptr<SaveData> SaveData::Instance;

SaveData::SaveData(bool ads, bool unlockLevel, bool unlockPlayer, int rateUs, int levels,
                   int levels2, int coins, std::vector<PlayerStats> _players)
    : RemoveAds(ads),
      UnlockLevels(unlockLevel),
      UnlockPlayer(unlockPlayer),
      RateUs(rateUs),
      Level(levels),
      Level2(levels2),
      Coins(coins),
      Players(std::move(_players)) {}

void SaveData::AddCoins(int amount) {
    // The sum is formed in 64 bits, so it cannot overflow before the clamp: 2147483000 + 1000
    // gives 2147484000, which is stored as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(Coins) + amount;
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<int>::min();
    Coins = static_cast<int>(sum > kMost ? kMost : sum < kLeast ? kLeast : sum);
}
