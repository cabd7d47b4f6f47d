#pragma once
#include <string_view>

#include "game/ads/ad_manager_link.h"

/// Stands in for the ad manager while the game has none: every call is one information line of
/// the log and shows nothing.
class NullAdManager : public AdManagerLink {
  public:
    void ShowInterstitial() override;
    void ShowBannerTop() override;
    void HideBanner() override;
    void ShowMrecView() override;
    void HideMrecView() override;
    /// Grants the reward at once: without an ad network there is no video to watch.
    void ShowRewardedVideo(std::function<void()> onRewarded) override;
    void SetGaid() override;

  private:
    static void skipped(std::string_view operation);
};
