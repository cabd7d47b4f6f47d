/*
 * Answers the ad manager's interface without ads: most calls pass their name to skipped, which
 * builds the log line, while ShowRewardedVideo logs its own message and runs the callback before
 * it returns.
 */
#include "game/ads/null_ad_manager.h"

#include <string>

#include "engine/platform/log.h"

void NullAdManager::ShowInterstitial() { skipped("ShowInterstitial"); }
void NullAdManager::ShowBannerTop() { skipped("ShowBannerTop"); }
void NullAdManager::HideBanner() { skipped("HideBanner"); }
void NullAdManager::ShowMrecView() { skipped("ShowMrecView"); }
void NullAdManager::HideMrecView() { skipped("HideMrecView"); }
void NullAdManager::ShowRewardedVideo(std::function<void()> onRewarded) {
    eng::Log::info(
        "AdManager.ShowRewardedVideo: no ad manager in the game, reward granted "
        "without an ad");
    // Calling an empty std::function would throw, so a missing callback is passed over.
    if (onRewarded) onRewarded();
}
void NullAdManager::SetGaid() { skipped("SetGaid"); }

void NullAdManager::skipped(std::string_view operation) {
    eng::Log::info("AdManager." + std::string(operation) + ": no ad manager in the game, no ad");
}
