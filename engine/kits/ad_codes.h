#pragma once
#include <string>

namespace eng {

/// Ad kinds, as a bit set: the ad-type argument of the house-ad SDK.
namespace AdKind {
constexpr int Interstitial = 1;
constexpr int Banner = 2;
constexpr int RewardedVideo = 4;
constexpr int Mrec = 8;
constexpr int All = 15;
}  // namespace AdKind

/// What a show call puts on the screen.
namespace AdShowStyle {
constexpr int Interstitial = 1;
constexpr int BannerBottom = 2;
constexpr int BannerTop = 4;
constexpr int BannerLeft = 8;
constexpr int BannerRight = 16;
constexpr int RewardedVideo = 32;
}  // namespace AdShowStyle

/// Vertical position codes of the banner and MREC views.
namespace AdViewPosition {
constexpr int Bottom = -1;
constexpr int Top = -2;
}  // namespace AdViewPosition

/// What a rewarded video pays.
struct AdReward {
    double amount = 0;
    std::string currency;
};

/// What a shown ad earned; house ads earn nothing.
struct AdRevenue {
    std::string networkName;
    std::string adType;
    std::string placement;
    double revenue = 0;
    std::string currency = "USD";
};

/// How the house-ad SDK answers: ads that fill, only precache ads, no fill at all, or an
/// initialization that reports an error and ads that load but fail to show.
enum class AdFill { Serve, Precache, NoFill, Failures };

}  // namespace eng
