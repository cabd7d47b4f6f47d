#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/ad_listener.h"
#include "engine/kits/consent_listener.h"
#include "game/ads/ad_manager_link.h"

namespace eng {
class FieldVisitor;
class GameObject;
}  // namespace eng

/// The game's one front to the house-ad SDK and its consent module. The first manager created
/// is the instance and lives across scene loads; a later one destroys its own object (after
/// setting the SDK up once more). Every SDK and consent event is written to the log. Without
/// valid ad settings the manager keeps the ads off and every call does nothing.
class AdManager : public eng::Component,
                  public AdManagerLink,
                  public eng::AdListener,
                  public eng::ConsentListener {
  public:
    static eng::Ref<AdManager> instance;

    /// The SDK's application key, from the ad settings.
    std::string AppKey;
    std::optional<eng::ConsentForm> _consentForm;
    bool bannerView = false;
    bool isgetGaid = true;
    /// The ad-not-loaded notice.
    eng::Ref<eng::GameObject> notLoad;
    std::function<void()> RewardedCallBack;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    /// True while the ad settings are valid.
    bool adsOn() const { return adsOn_; }

    // What the rest of the game calls.
    void ShowInterstitial() override;
    void ShowBannerTop() override;
    void HideBanner() override;
    void ShowMrecView() override;
    void HideMrecView() override;
    void ShowRewardedVideo(std::function<void()> rewardGiven) override;
    /// A rewarded video is loaded and can be shown now (never with the ads off).
    bool RewardedVideoReady() override;
    void SetGaid() override;

    // For buttons.
    void ShowBannerBottom();
    void ShowBannerLeft();
    void ShowBannerRight();
    void ShowBannerView();
    void HideBannerView();
    void LoadAllAds();
    void setNotLoaded(bool state);
    void RequestConsentInfoUpdate();
    void GetConsentStatus();
    void LoadConsentForm();
    void ShowConsentForm();
    void LoadAndShowConsentForm();
    void RevokeConsent();
    void ValidateInAppPurchase();
    void LogEvent();

    // SDK events.
    void onInitializationFinished(const std::vector<std::string>& errors) override;
    void onAdRevenueReceived(const eng::AdRevenue& revenue) override;
    void onInAppPurchaseValidationSucceeded(const std::string& json) override;
    void onInAppPurchaseValidationFailed(const std::string& json) override;
    void onMrecLoaded(bool isPrecache) override;
    void onMrecFailedToLoad() override;
    void onMrecShown() override;
    void onMrecShowFailed() override;
    void onMrecClicked() override;
    void onMrecExpired() override;
    void onBannerLoaded(int height, bool isPrecache) override;
    void onBannerFailedToLoad() override;
    void onBannerShown() override;
    void onBannerShowFailed() override;
    void onBannerClicked() override;
    void onBannerExpired() override;
    void onInterstitialLoaded(bool isPrecache) override;
    void onInterstitialFailedToLoad() override;
    void onInterstitialShown() override;
    void onInterstitialShowFailed() override;
    void onInterstitialClosed() override;
    void onInterstitialClicked() override;
    void onInterstitialExpired() override;
    void onRewardedVideoLoaded(bool isPrecache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShown() override;
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoFinished(double amount, const std::string& currency) override;
    void onRewardedVideoClicked() override;
    void onRewardedVideoExpired() override;

    // Consent events.
    void onConsentFormDismissed(const std::optional<std::string>& error) override;
    void onConsentFormLoadFailed(const std::string& cause) override;
    void onConsentFormLoadSucceeded(const eng::ConsentForm& form) override;
    void onConsentInfoUpdateFailed(const std::string& cause) override;
    void onConsentInfoUpdateSucceeded() override;

  private:
    void setUpSdk();
    void unsubscribeAll();
    void logStatusAfterInitialization();

    bool adsOn_ = false;
    bool subscribedAds_ = false;
    bool subscribedConsent_ = false;
};
