/*
 * Listens for claims on the reward panel of the same object and passes each claimed amount to
 * creditCoins.
 */
#include "game/menus/timed_reward_credit.h"

#include "engine/core/component_registry.h"
#include "engine/kits/timed_rewards.h"
#include "engine/platform/log.h"
#include "game/menus/menu_helpers.h"

TJ_REGISTER_COMPONENT(TimedRewardCredit);

void TimedRewardCredit::awake() {
    auto* panel = getComponent<eng::TimedRewards>();
    if (!panel) {
        eng::Log::error(
            "TimedRewardCredit needs the TimedRewards panel on its object in the inspector !");
        return;
    }
    // The listener captures nothing, so it holds no pointer to this component.
    panel->onClaimed.addListener([](int amount) { menus::creditCoins(amount); });
}
