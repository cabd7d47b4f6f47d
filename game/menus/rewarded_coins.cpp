/*
 * Hands the ad manager a callback that pays the coins when a video is ready; otherwise shows the
 * notice and pays nothing.
 */
#include "game/menus/rewarded_coins.h"

#include "engine/core/component_registry.h"
#include "engine/core/operation_registry.h"
#include "engine/serialize/fields.h"
#include "game/ads/ad_manager_link.h"
#include "game/menus/menu_helpers.h"

TJ_REGISTER_COMPONENT(RewardedCoins);
TJ_REGISTER_OPERATION(RewardedCoins, Watch);

void RewardedCoins::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, coins);
    TJ_FIELD(v, notAvailable);
}

void RewardedCoins::Watch() {
    AdManagerLink& ads = AdManagerLink::current();
    if (!ads.RewardedVideoReady()) {
        menus::setActive(notAvailable, true);
        return;
    }
    // Copied so that the callback does not depend on this component still existing when it runs.
    const int amount = coins;
    ads.ShowRewardedVideo([amount] { menus::creditCoins(amount); });
}
