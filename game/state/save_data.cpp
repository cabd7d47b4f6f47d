#include "game/state/save_data.h"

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
