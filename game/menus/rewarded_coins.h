#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

/// The store's offer: coins for watching a rewarded video through the ad manager. The coins are
/// paid only once the video has earned them; when no video is ready, the notice says so.
class RewardedCoins : public eng::Component {
  public:
    /// Coins for one video.
    int coins = 0;
    /// Shown when no video is ready.
    eng::Ref<eng::GameObject> notAvailable;

    void reflect(eng::FieldVisitor& v) override;
    /// Asks the ad manager for a rewarded video, or shows notAvailable when it has none.
    void Watch();
};
