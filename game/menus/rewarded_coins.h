#pragma once
#include "engine/core/component.h"

/// The store's offer: coins for watching a rewarded video through the ad manager. The coins are
/// paid only once the video has earned them.
class RewardedCoins : public eng::Component {
  public:
    /// Coins for one video.
    int coins = 0;

    void reflect(eng::FieldVisitor& v) override;
    /// Asks the ad manager for a rewarded video.
    void Watch();
};
