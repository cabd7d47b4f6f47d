#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/kits/ad_codes.h"
#include "engine/math/color.h"

namespace eng {

class AdListener;
class GameObject;

/// One house ad: a caption, a line under it and a call to action over its picture, on a card
/// of its colour (all that shows when it has no picture).
struct HouseAdCreative {
    std::string caption;
    std::string detail;
    Color color{0.2f, 0.45f, 0.85f, 1};
    /// The picture's name: sprites/ads/NAME_full.png, _mrec.png and _thumb.png (the banner's)
    /// under content/. Empty: no picture.
    std::string picture{};
    std::string action = "PLAY NOW";

    /// The content path of the picture for one use ("full", "mrec", "thumb"); empty without one.
    std::string picturePath(std::string_view use) const {
        if (picture.empty()) return {};
        return "sprites/ads/" + picture + "_" + std::string(use) + ".png";
    }
};

/// How the SDK behaves; the game reads it from its settings.
struct HouseAdSettings {
    AdFill fill = AdFill::Serve;
    /// Real seconds an ad, the initialization or a consent request takes.
    double loadSeconds = 0.5;
    /// Real seconds a rewarded video runs before it pays.
    double rewardSeconds = 5;
    /// The placement's cap: an interstitial can show only this many real seconds after the
    /// initialization and after the last full-screen ad closed.
    double interstitialIntervalSeconds = 0;
    std::vector<HouseAdCreative> creatives;
};

/// What the SDK has on the screen now, for the canvas that draws it.
struct HouseAdScreen {
    /// AdKind::Interstitial or AdKind::RewardedVideo while a full-screen ad shows, else 0.
    int fullScreen = 0;
    double rewardSecondsLeft = 0;
    bool rewardEarned = false;
    /// The banner's show style (AdShowStyle::Banner*), 0 while none shows.
    int bannerStyle = 0;
    bool mrec = false;
    bool consentForm = false;
    HouseAdCreative fullScreenCreative;
    HouseAdCreative bannerCreative;
    HouseAdCreative mrecCreative;
};

/// An offline ad-mediation SDK that serves the game's own house ads: interstitials, banners,
/// MREC and rewarded videos drawn by the engine's interface over the game. Loading takes a
/// little real time and every event reaches the listeners in a later frame on the main thread,
/// pumped by the canvas object the SDK keeps across scene loads.
class HouseAdSdk {
  public:
    static constexpr std::string_view kName = "tidejump-house-ads";
    static constexpr std::string_view kVersion = "1.4.0";

    static HouseAdSdk& instance();
    /// Back to the start-up state (tests, end of a run).
    static void reset();

    void configure(HouseAdSettings settings);
    const HouseAdSettings& settings() const { return settings_; }

    // Set-up.
    void setUserId(std::string id) { userId_ = std::move(id); }
    void setCustomFilter(const std::string& name, int value) { filters_[name] = value; }
    void resetCustomFilter(const std::string& name) { filters_.erase(name); }
    void setExtraData(const std::string& key, std::string value) {
        extras_[key] = std::move(value);
    }
    void resetExtraData(const std::string& key) { extras_.erase(key); }
    void setBannerRotation(int leftDegrees, int rightDegrees);
    void setLocationTracking(bool on) { locationTracking_ = on; }
    void muteVideosIfCallsMuted(bool on) { muteVideos_ = on; }
    void setChildDirectedTreatment(bool on) { childDirected_ = on; }
    void setTriggerOnLoadedOnPrecache(int kinds, bool on);
    void disableNetwork(const std::string& network, int kinds = AdKind::All);
    void setAutoCache(int kinds, bool on);
    /// Starts the SDK; the initialized event follows. A second call is ignored.
    void initialize(const std::string& appKey, int kinds);
    void subscribe(AdListener& listener);
    void unsubscribe(AdListener& listener);

    // Ads.
    bool isInitialized(int kind) const;
    void cache(int kinds);
    bool isLoaded(int kind) const;
    bool canShow(int kind, std::string_view placement = "default") const;
    bool isPrecache(int kind) const;
    bool isAutoCacheEnabled(int kind) const;
    /// Shows an ad of a show style; false when none is loaded or it failed to show. A banner
    /// asked for while one is still loading shows once it has loaded.
    bool show(int style, std::string_view placement = "");
    bool showBannerView(int vertical, int horizontal, std::string_view placement);
    bool showMrecView(int vertical, int horizontal, std::string_view placement);
    void hideBannerView();
    void hideMrecView();
    void hide(int kinds);
    void destroy(int kinds);

    // Queries.
    double predictedEcpm(int kind) const;
    bool isSmartBannersEnabled() const { return true; }
    const std::string& userId() const { return userId_; }
    std::int64_t segmentId() const { return -1; }
    AdReward reward(std::string_view placement) const;
    std::string nativeSdkVersion() const { return std::string(kVersion); }
    std::vector<std::string> networks(int kind) const;
    /// The events the game sent, kept in memory (house ads report to no one).
    void logEvent(const std::string& name, const std::string& parametersJson, int services);
    const std::vector<std::string>& loggedEvents() const { return loggedEvents_; }
    /// Checks a store purchase record (JSON); answered with one of the validation events.
    void validatePurchase(const std::string& purchaseJson);

    // The player's answers on the screen.
    void closeFullScreen();
    void clickFullScreen();
    void closeBanner();
    void setConsentFormShown(bool shown) { screen_.consentForm = shown; }
    const HouseAdScreen& screen() const { return screen_; }

    /// Runs `call` in a later frame, `delaySeconds` of real time from now.
    void post(double delaySeconds, std::function<void()> call);
    /// Calls every listener, in subscription order.
    void notify(const std::function<void(AdListener&)>& event);
    /// Advances the SDK's clock and delivers what is due; the canvas calls it once a frame.
    void pump(double realSeconds);
    /// The object that pumps and draws the SDK, made when first needed.
    void ensureCanvas();

  private:
    struct Slot {
        bool loaded = false;
        bool precache = false;
        bool loading = false;
        bool requested = false;
        bool autoCache = false;
        bool loadedEventOnPrecache = false;
    };
    struct Pending {
        double due = 0;
        std::int64_t frame = 0;
        std::function<void()> call;
    };

    static int slotIndex(int kind);
    static std::vector<int> kindsIn(int kinds);
    Slot& slot(int kind) { return slots_[slotIndex(kind)]; }
    const Slot& slot(int kind) const { return slots_[slotIndex(kind)]; }
    void startLoading(int kind);
    void finishLoading(int kind);
    void notifyLoaded(int kind, bool precache);
    void notifyKind(void (AdListener::*event)());
    void finishInitialization(bool keyValid);
    bool showFullScreen(int kind);
    void showBanner(int style);
    HouseAdCreative nextCreative();
    void reportRevenue(int kind, std::string_view placement);

    HouseAdSettings settings_;
    std::array<Slot, 4> slots_{};
    bool initializing_ = false;
    bool initialized_ = false;
    std::string appKey_;
    std::string userId_;
    std::map<std::string, int> filters_;
    std::map<std::string, std::string> extras_;
    std::map<std::string, int> disabledNetworks_;
    bool locationTracking_ = true;
    bool muteVideos_ = false;
    bool childDirected_ = false;
    int leftRotation_ = 0;
    int rightRotation_ = 0;
    std::vector<AdListener*> listeners_;
    std::vector<Pending> pending_;
    double clock_ = 0;
    /// When the initialization finished or the last full-screen ad closed.
    double lastFullScreen_ = 0;
    HouseAdScreen screen_;
    size_t nextCreative_ = 0;
    /// A banner asked for before one had loaded: shown once it has.
    int pendingBannerStyle_ = 0;
    std::vector<std::string> loggedEvents_;
    Ref<GameObject> canvas_;
};

}  // namespace eng
