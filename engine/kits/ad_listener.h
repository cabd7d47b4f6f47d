#pragma once
#include <string>
#include <vector>

#include "engine/kits/ad_codes.h"

namespace eng {

/// The house-ad SDK's events, delivered on the main thread in a frame after the call that
/// caused them. Every event has an empty default, so a listener overrides what it needs.
class AdListener {
  public:
    virtual ~AdListener() = default;

    virtual void onInitializationFinished(const std::vector<std::string>& /*errors*/) {}
    virtual void onAdRevenueReceived(const AdRevenue&) {}
    virtual void onInAppPurchaseValidationSucceeded(const std::string& /*json*/) {}
    virtual void onInAppPurchaseValidationFailed(const std::string& /*json*/) {}

    virtual void onMrecLoaded(bool /*isPrecache*/) {}
    virtual void onMrecFailedToLoad() {}
    virtual void onMrecShown() {}
    virtual void onMrecShowFailed() {}
    virtual void onMrecClicked() {}
    virtual void onMrecExpired() {}

    virtual void onBannerLoaded(int /*height*/, bool /*isPrecache*/) {}
    virtual void onBannerFailedToLoad() {}
    virtual void onBannerShown() {}
    virtual void onBannerShowFailed() {}
    virtual void onBannerClicked() {}
    virtual void onBannerExpired() {}

    virtual void onInterstitialLoaded(bool /*isPrecache*/) {}
    virtual void onInterstitialFailedToLoad() {}
    virtual void onInterstitialShown() {}
    virtual void onInterstitialShowFailed() {}
    virtual void onInterstitialClosed() {}
    virtual void onInterstitialClicked() {}
    virtual void onInterstitialExpired() {}

    virtual void onRewardedVideoLoaded(bool /*isPrecache*/) {}
    virtual void onRewardedVideoFailedToLoad() {}
    virtual void onRewardedVideoShown() {}
    virtual void onRewardedVideoShowFailed() {}
    virtual void onRewardedVideoClosed(bool /*finished*/) {}
    virtual void onRewardedVideoFinished(double /*amount*/, const std::string& /*currency*/) {}
    virtual void onRewardedVideoClicked() {}
    virtual void onRewardedVideoExpired() {}
};

}  // namespace eng
