/*
 * Connects the game to the ad SDK and the consent module, in both directions. Waking reads the ad
 * settings, configures and initializes the SDK and asks for the first ads; after that the game's
 * calls go out through sdk() and consent(), and their events come back to the on... handlers. Most
 * handlers only log, but a finished rewarded video pays out the stored callback, and the consent
 * events keep or drop the loaded form. The flag adsOn_, set once in awake, guards the ad calls,
 * while the two subscription flags make teardown undo just what was set up.
 */
#include "game/ads/ad_manager.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/ad_codes.h"
#include "engine/kits/consent_manager.h"
#include "engine/kits/house_ad_sdk.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/sequence.h"
#include "game/ads/ad_settings.h"

// Operations in this list take no argument, or one bool in the case of setNotLoaded.
// ShowRewardedVideo needs a function from its caller and RewardedVideoReady is useful only for its
// result, so both are reached from code through AdManagerLink instead.
TJ_REGISTER_COMPONENT(AdManager);
TJ_REGISTER_OPERATION(AdManager, ShowInterstitial);
TJ_REGISTER_OPERATION(AdManager, ShowBannerTop);
TJ_REGISTER_OPERATION(AdManager, HideBanner);
TJ_REGISTER_OPERATION(AdManager, ShowMrecView);
TJ_REGISTER_OPERATION(AdManager, HideMrecView);
TJ_REGISTER_OPERATION(AdManager, SetGaid);
TJ_REGISTER_OPERATION(AdManager, ShowBannerBottom);
TJ_REGISTER_OPERATION(AdManager, ShowBannerLeft);
TJ_REGISTER_OPERATION(AdManager, ShowBannerRight);
TJ_REGISTER_OPERATION(AdManager, ShowBannerView);
TJ_REGISTER_OPERATION(AdManager, HideBannerView);
TJ_REGISTER_OPERATION(AdManager, LoadAllAds);
TJ_REGISTER_OPERATION(AdManager, setNotLoaded);
TJ_REGISTER_OPERATION(AdManager, RequestConsentInfoUpdate);
TJ_REGISTER_OPERATION(AdManager, GetConsentStatus);
TJ_REGISTER_OPERATION(AdManager, LoadConsentForm);
TJ_REGISTER_OPERATION(AdManager, ShowConsentForm);
TJ_REGISTER_OPERATION(AdManager, LoadAndShowConsentForm);
TJ_REGISTER_OPERATION(AdManager, RevokeConsent);
TJ_REGISTER_OPERATION(AdManager, ValidateInAppPurchase);
TJ_REGISTER_OPERATION(AdManager, LogEvent);

// Set by the first manager to wake and cleared by that same manager in onDestroy.
// AdManagerLink::current() looks here before it searches the scene.
eng::Ref<AdManager> AdManager::instance;

namespace {

namespace AdKind = eng::AdKind;
namespace AdShowStyle = eng::AdShowStyle;

constexpr const char* kCallbackTag = "HouseAdsCallback";
constexpr const char* kConsentTag = "ConsentManager";
// The one placement name used for the canShow checks, the banner and view calls and the reward
// lookup; changing it moves them all together.
constexpr const char* kPlacement = "default";

eng::HouseAdSdk& sdk() { return eng::HouseAdSdk::instance(); }
eng::ConsentManager& consent() { return eng::ConsentManager::instance(); }

/// One line of a handler: the tag, its name and its arguments as typed name:value pairs.
void callback(const std::string& handler, const std::string& arguments = "") {
    // For example, onBannerLoaded(50, false) gives "HouseAdsCallback OnBannerLoaded(int height:50,
    // bool precache:false)"; a handler without arguments ends in "()".
    eng::Log::info(std::string(kCallbackTag) + " " + handler + "(" + arguments + ")");
}

/// One line for a call from the rest of the game, saying what came of it.
void called(const std::string& operation, const std::string& outcome) {
    eng::Log::info("AdManager." + operation + ": " + outcome);
}

void consentLine(const std::string& sentence) {
    eng::Log::info(std::string(kConsentTag) + " " + sentence);
}

std::string boolText(bool value) { return value ? "true" : "false"; }

std::string join(const std::vector<std::string>& items) {
    std::string out;
    // The separator depends on whether any text has been collected so far, so {"a", "b"} gives "a,
    // b" and an empty list gives an empty string.
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// Called from the four loaded handlers, so the SDK is asked for its estimate at the moment an ad
// of that kind arrives.
void logEcpm(int kind) {
    std::ostringstream line;
    line << "getPredictedEcpm(" << kind << "): " << sdk().predictedEcpm(kind);
    eng::Log::info(line.str());
}

// The key as it may appear in the log: enough to tell which one, not enough to use.
std::string maskedKey(const std::string& key) {
    // A key of six characters or fewer would be shown whole by its prefix, so it becomes stars
    // instead: "abcd" gives "****". A longer key shows its first six characters and "...".
    return key.size() <= 6 ? std::string(key.size(), '*') : key.substr(0, 6) + "...";
}

}  // namespace

// Only the notice object is a serialized field; the other public members are state of the run and
// start from their defaults in the header.
void AdManager::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, notLoad); }

void AdManager::awake() {
    // The first manager to wake claims the instance; any later one finds it taken and gives up its
    // own object.
    if (!instance) {
        instance = this;
        // Only an object at the root of the scene is marked to survive loads; a manager placed
        // under a parent is left unmarked.
        if (gameObject().transform().parent() == nullptr)
            eng::GameObject::keepAcrossLoads(gameObject());
    } else {
        eng::GameObject::destroy(&gameObject());
    }
    const AdSettings* settings = AdSettings::current();
    // Must be set before LoadAllAds below, which does nothing while the flag is false. With no
    // valid settings awake stops here, leaving AppKey as it was and the SDK neither configured nor
    // initialized.
    adsOn_ = settings != nullptr;
    if (!adsOn_) return;
    AppKey = settings->appKey;
    // The settings go in before setUpSdk initializes the SDK and before the first cache requests,
    // so both run with the configured fill and timings.
    sdk().configure(settings->sdk);
    setUpSdk();
    LoadAllAds();
}

void AdManager::setUpSdk() {
    eng::HouseAdSdk& ads = sdk();
    ads.setUserId("1");
    ads.setCustomFilter("user_age", 18);
    ads.setCustomFilter("user_gender", 1);
    // Takes back the filter set just above, so of the two custom filters only user_age is still
    // set at initialization. The extra data below is set and reset in the same way.
    ads.resetCustomFilter("user_gender");
    ads.setExtraData("testKey", "testValue");
    ads.resetExtraData("testKey");
    ads.setBannerRotation(-110, 90);
    ads.setLocationTracking(false);
    ads.muteVideosIfCallsMuted(true);
    ads.setChildDirectedTreatment(false);
    // Asks for a loaded event for a precached interstitial too. onInterstitialLoaded can therefore
    // report isPrecache true while ShowInterstitial still answers "none ready", since it refuses
    // precached ads.
    ads.setTriggerOnLoadedOnPrecache(AdKind::Interstitial, true);
    ads.disableNetwork("vungle");
    ads.disableNetwork("yandex", AdKind::Banner);
    // With auto-caching on, the SDK refills these kinds itself. The show methods check this
    // setting and request an ad by hand only when it is off.
    ads.setAutoCache(AdKind::Interstitial, true);
    ads.setAutoCache(AdKind::RewardedVideo, true);
    ads.setAutoCache(AdKind::Banner, true);
    ads.setAutoCache(AdKind::Mrec, true);
    // Subscribing comes before initialize so that this manager is already listening when
    // onInitializationFinished is sent. The flag records it for unsubscribeAll.
    ads.subscribe(*this);
    subscribedAds_ = true;
    ads.initialize(AppKey, AdKind::All);
}

void AdManager::onEnable() {
    eng::Device::setScreenSleepAllowed(false);
    // Hides the notice each time the component is enabled. Passing false returns before the timer
    // in setNotLoaded, so no sequence starts.
    setNotLoaded(false);
}

void AdManager::start() {
    // A duplicate manager has already asked for its own destruction in awake, and the
    // destroyPending test keeps it from listening to consent events.
    if (!adsOn_ || destroyPending()) return;
    consent().subscribe(*this);
    subscribedConsent_ = true;
}

void AdManager::onDestroy() {
    // With the ads off the SDK was never set up by this manager, so it is left alone.
    if (adsOn_) sdk().destroy(AdKind::Banner);
    unsubscribeAll();
    // The comparison keeps a duplicate that is being destroyed from clearing the reference to the
    // first manager.
    if (instance == this) instance.reset();
}

void AdManager::unsubscribeAll() {
    // Each subscription is undone only if it was made: a manager destroyed before start has no
    // consent subscription. Clearing both flags afterwards makes a second call do nothing.
    if (subscribedAds_) sdk().unsubscribe(*this);
    if (subscribedConsent_) consent().unsubscribe(*this);
    subscribedAds_ = subscribedConsent_ = false;
}

// ---- Showing ads ----------------------------------------------------------------------------

void AdManager::ShowInterstitial() {
    if (!adsOn_) return called("ShowInterstitial", "ads are off");
    // Three things must hold: an ad is loaded, the placement allows showing it, and it is not a
    // precached one. A precached interstitial counts as none ready, unlike in ShowRewardedVideo,
    // which accepts one.
    if (sdk().isLoaded(AdKind::Interstitial) && sdk().canShow(AdKind::Interstitial, kPlacement) &&
        !sdk().isPrecache(AdKind::Interstitial)) {
        called("ShowInterstitial", "showing one");
        sdk().show(AdShowStyle::Interstitial);
        return;
    }
    called("ShowInterstitial", "none ready");
    // Requests an ad for a later call; this call shows nothing even if the ad arrives soon after.
    // With auto-caching on, as setUpSdk leaves it, the request is left to the SDK.
    if (!sdk().isAutoCacheEnabled(AdKind::Interstitial)) sdk().cache(AdKind::Interstitial);
}

// The reward function is kept only when a video is actually shown. With the ads off or none ready
// it is dropped uncalled, and the caller learns nothing from the return; RewardedVideoReady tells
// beforehand.
void AdManager::ShowRewardedVideo(std::function<void()> rewardGiven) {
    if (!adsOn_) return called("ShowRewardedVideo", "ads are off, no reward");
    if (sdk().isLoaded(AdKind::RewardedVideo) && sdk().canShow(AdKind::RewardedVideo, kPlacement)) {
        called("ShowRewardedVideo", "showing one");
        sdk().show(AdShowStyle::RewardedVideo);
        RewardedCallBack = std::move(rewardGiven);
        return;
    }
    called("ShowRewardedVideo", "none ready");
    if (!sdk().isAutoCacheEnabled(AdKind::RewardedVideo)) sdk().cache(AdKind::RewardedVideo);
}

bool AdManager::RewardedVideoReady() {
    // The same conditions as in ShowRewardedVideo, so the two must change together or a menu could
    // offer a video that then does not play. The adsOn_ test comes first and keeps the SDK from
    // being asked when the ads are off.
    return adsOn_ && sdk().isLoaded(AdKind::RewardedVideo) &&
           sdk().canShow(AdKind::RewardedVideo, kPlacement);
}

void AdManager::ShowBannerTop() {
    called("ShowBannerTop", adsOn_ ? "at the top" : "ads are off");
    if (adsOn_) sdk().show(AdShowStyle::BannerTop, kPlacement);
}

void AdManager::ShowBannerBottom() {
    if (!adsOn_) return;
    sdk().show(AdShowStyle::BannerBottom, kPlacement);
    bannerView = true;
}

void AdManager::ShowBannerLeft() {
    if (adsOn_) sdk().show(AdShowStyle::BannerLeft, kPlacement);
}

void AdManager::ShowBannerRight() {
    if (adsOn_) sdk().show(AdShowStyle::BannerRight, kPlacement);
}

void AdManager::ShowBannerView() {
    // Banner views are a separate pair of SDK calls from show and hide: what is shown here is
    // taken down by HideBannerView, while HideBanner hides the banner kind.
    if (adsOn_) sdk().showBannerView(eng::AdViewPosition::Bottom, -2, kPlacement);
}

void AdManager::HideBannerView() {
    if (adsOn_) sdk().hideBannerView();
}

void AdManager::HideBanner() {
    called("HideBanner", adsOn_ ? "hidden" : "ads are off");
    if (adsOn_) sdk().hide(AdKind::Banner);
}

void AdManager::ShowMrecView() {
    called("ShowMrecView", adsOn_ ? "at the bottom" : "ads are off");
    if (adsOn_) sdk().showMrecView(eng::AdViewPosition::Bottom, -3, kPlacement);
}

void AdManager::HideMrecView() {
    called("HideMrecView", adsOn_ ? "hidden" : "ads are off");
    if (adsOn_) sdk().hideMrecView();
}

void AdManager::SetGaid() {
    // The flag only ever goes from true to false here. Once consent has been seen as obtained,
    // later calls keep reporting it, even after RevokeConsent. With the ads off the status is not
    // asked and the flag stays as it was.
    if (adsOn_ && consent().status() == eng::ConsentStatus::Obtained) isgetGaid = false;
    called("SetGaid", isgetGaid ? "consent not obtained" : "consent obtained");
}

// Asks for one ad of each of the four kinds. awake calls it once after the SDK is set up, and it
// may be called again at any time.
void AdManager::LoadAllAds() {
    if (!adsOn_) return;
    sdk().cache(AdKind::Banner);
    sdk().cache(AdKind::RewardedVideo);
    sdk().cache(AdKind::Interstitial);
    sdk().cache(AdKind::Mrec);
}

// Shows or hides the notice. Showing it also starts a three-second timer that calls back with
// false, and that call returns early, so the chain ends there.
void AdManager::setNotLoaded(bool state) {
    if (notLoad) notLoad->setActive(state);
    if (!state) return;
    eng::Ref<AdManager> self(this);
    // The manager is passed as an argument and not captured: a coroutine copies its parameters
    // into its own frame, whereas the lambda object and its captures are gone once this statement
    // ends, long before the wait is over.
    startSequence([](eng::Ref<AdManager> manager) -> eng::Sequence {
        co_await eng::WaitForSecondsRealtime(3);
        // The manager may have been destroyed during the wait, so the reference is tested again
        // before use.
        if (manager) manager->setNotLoaded(false);
    }(self));
}

// ---- Consent --------------------------------------------------------------------------------

void AdManager::RequestConsentInfoUpdate() {
    consentLine("RequestConsentInfoUpdate");
    eng::ConsentInfoParameters parameters{AppKey, false, std::string(eng::HouseAdSdk::kName),
                                          sdk().nativeSdkVersion()};
    // Only this copy for the log has its key masked; the request below carries the full one.
    nlohmann::json shown = {{"appKey", maskedKey(parameters.appKey)},
                            {"underAgeOfConsent", parameters.underAgeOfConsent},
                            {"sdkName", parameters.sdkName},
                            {"sdkVersion", parameters.sdkVersion}};
    consentLine(shown.dump());
    consent().requestConsentInfoUpdate(parameters);
}

void AdManager::GetConsentStatus() {
    consentLine("GetConsentStatus");
    // The status is written as the number of its enum value. Nothing is returned, so the log is
    // the only place the answer appears.
    consentLine("Consent status: " + std::to_string(static_cast<int>(consent().status())));
}

void AdManager::LoadConsentForm() {
    consentLine("LoadConsentForm");
    consent().loadForm();
}

void AdManager::ShowConsentForm() {
    consentLine("ShowConsentForm");
    // Needs a form kept by onConsentFormLoadSucceeded, so LoadConsentForm must have succeeded
    // first; otherwise only the log line is written. Dismissing a form drops it, and showing one
    // again takes another load.
    if (_consentForm) consent().showForm(*_consentForm);
}

void AdManager::LoadAndShowConsentForm() {
    consentLine("LoadAndShowConsentForm");
    consent().loadAndShowFormIfRequired();
}

void AdManager::RevokeConsent() {
    consentLine("RevokeConsent");
    consent().revoke();
}

void AdManager::ValidateInAppPurchase() {
    if (!adsOn_) return;
    nlohmann::json purchase = {{"purchaseType", "subscription"},
                               {"sku", "sku"},
                               {"price", "1.99"},
                               {"currency", "USD"},
                               {"orderId", "orderId"},
                               {"purchaseTimestamp", 793668600},
                               {"additionalParameters", {{"key1", "value1"}, {"key2", "value2"}}},
                               {"signature", "signature"},
                               {"publicKey", "publicKey"},
                               {"purchaseData", "purchaseData"},
                               {"purchaseToken", "purchaseToken"},
                               {"developerPayload", "payload"}};
    // The SDK takes the purchase as JSON text; its answer arrives later in one of the two
    // validation handlers, which log it.
    sdk().validatePurchase(purchase.dump());
}

void AdManager::LogEvent() {
    if (!adsOn_) return;
    nlohmann::json parameters = {{"test_key_1", 42}, {"test_key_2", "test_value"}};
    sdk().logEvent("test_event", parameters.dump(), 15);
}

// ---- SDK events -----------------------------------------------------------------------------

void AdManager::onInitializationFinished(const std::vector<std::string>& errors) {
    callback("OnInitializationFinished", "list<string> errors:" + join(errors));
    // Runs whether or not errors were reported; an empty error list simply leaves nothing after
    // "errors:".
    logStatusAfterInitialization();
}

void AdManager::logStatusAfterInitialization() {
    eng::HouseAdSdk& ads = sdk();
    eng::Log::info("isAutoCacheEnabled() for banner: " +
                   boolText(ads.isAutoCacheEnabled(AdKind::Banner)));
    eng::Log::info("isInitialized() for banner: " + boolText(ads.isInitialized(AdKind::Banner)));
    eng::Log::info("isSmartBannersEnabled(): " + boolText(ads.isSmartBannersEnabled()));
    eng::Log::info("getUserId(): " + ads.userId());
    eng::Log::info("getSegmentId(): " + std::to_string(ads.segmentId()));
    // Reads the reward for the same placement that ShowRewardedVideo checks. Like the other lines
    // here it only reports and changes no state.
    eng::AdReward reward = ads.reward(kPlacement);
    nlohmann::json rewardJson = {{"amount", reward.amount}, {"currency", reward.currency}};
    eng::Log::info("getRewardParameters(): " + rewardJson.dump());
    eng::Log::info("getNativeSDKVersion(): " + ads.nativeSdkVersion());
    eng::Log::info("getNetworks() for rewarded video: " +
                   join(ads.networks(AdKind::RewardedVideo)));
    eng::Log::info("getNetworks() for interstitial: " + join(ads.networks(AdKind::Interstitial)));
    eng::Log::info("getNetworks() for banner: " + join(ads.networks(AdKind::Banner)));
    eng::Log::info("getNetworks() for mrec: " + join(ads.networks(AdKind::Mrec)));
}

void AdManager::onAdRevenueReceived(const eng::AdRevenue& revenue) {
    nlohmann::json record = {{"networkName", revenue.networkName},
                             {"adType", revenue.adType},
                             {"placement", revenue.placement},
                             {"revenue", revenue.revenue},
                             {"currency", revenue.currency}};
    // On one line: every line of the log file starts with its time.
    eng::Log::info(std::string(kCallbackTag) + " [AdRevenue] " + record.dump());
}

void AdManager::onInAppPurchaseValidationSucceeded(const std::string& json) {
    callback("OnInAppPurchaseValidationSucceeded", "string json:" + json);
}

void AdManager::onInAppPurchaseValidationFailed(const std::string& json) {
    callback("OnInAppPurchaseValidationFailed", "string json:" + json);
}

void AdManager::onMrecLoaded(bool isPrecache) {
    callback("OnMrecLoaded", "bool isPrecache:" + boolText(isPrecache));
    logEcpm(AdKind::Mrec);
}
void AdManager::onMrecFailedToLoad() { callback("OnMrecFailedToLoad"); }
void AdManager::onMrecShown() { callback("OnMrecShown"); }
void AdManager::onMrecShowFailed() { callback("OnMrecShowFailed"); }
void AdManager::onMrecClicked() { callback("OnMrecClicked"); }
void AdManager::onMrecExpired() { callback("OnMrecExpired"); }

void AdManager::onBannerLoaded(int height, bool isPrecache) {
    callback("OnBannerLoaded",
             "int height:" + std::to_string(height) + ", bool precache:" + boolText(isPrecache));
    logEcpm(AdKind::Banner);
}
void AdManager::onBannerFailedToLoad() { callback("OnBannerFailedToLoad"); }
void AdManager::onBannerShown() { callback("OnBannerShown"); }
void AdManager::onBannerShowFailed() { callback("OnBannerShowFailed"); }
void AdManager::onBannerClicked() { callback("OnBannerClicked"); }
void AdManager::onBannerExpired() { callback("OnBannerExpired"); }

void AdManager::onInterstitialLoaded(bool isPrecache) {
    callback("OnInterstitialLoaded", "bool isPrecache:" + boolText(isPrecache));
    logEcpm(AdKind::Interstitial);
}
void AdManager::onInterstitialFailedToLoad() { callback("OnInterstitialFailedToLoad"); }
void AdManager::onInterstitialShown() { callback("OnInterstitialShown"); }
void AdManager::onInterstitialShowFailed() { callback("OnInterstitialShowFailed"); }
void AdManager::onInterstitialClosed() { callback("OnInterstitialClosed"); }
void AdManager::onInterstitialClicked() { callback("OnInterstitialClicked"); }
void AdManager::onInterstitialExpired() { callback("OnInterstitialExpired"); }

void AdManager::onRewardedVideoLoaded(bool isPrecache) {
    callback("OnRewardedVideoLoaded", "bool isPrecache:" + boolText(isPrecache));
    logEcpm(AdKind::RewardedVideo);
}
void AdManager::onRewardedVideoFailedToLoad() { callback("OnRewardedVideoFailedToLoad"); }
void AdManager::onRewardedVideoShown() { callback("OnRewardedVideoShown"); }
void AdManager::onRewardedVideoShowFailed() { callback("OnRewardedVideoShowFailed"); }
// Closing does not pay the reward, whatever finished says; the payment hangs on
// onRewardedVideoFinished alone.
void AdManager::onRewardedVideoClosed(bool finished) {
    callback("OnRewardedVideoClosed", "bool finished:" + boolText(finished));
}

void AdManager::onRewardedVideoFinished(double amount, const std::string& currency) {
    std::ostringstream arguments;
    // A stream drops needless decimals, so an amount of 10.0 reads "10", where std::to_string
    // would give "10.000000".
    arguments << "double amount:" << amount << ", string name:" << currency;
    callback("OnRewardedVideoFinished", arguments.str());
    if (!RewardedCallBack) return;
    // The function is moved out and the member emptied before the call. A second finished event
    // then pays nothing, and a reward that starts another video can store its own callback without
    // it being wiped afterwards. The explicit nullptr is needed because a moved-from std::function
    // has an unspecified value.
    std::function<void()> reward = std::move(RewardedCallBack);
    RewardedCallBack = nullptr;
    reward();
}

void AdManager::onRewardedVideoClicked() { callback("OnRewardedVideoClicked"); }
void AdManager::onRewardedVideoExpired() { callback("OnRewardedVideoExpired"); }

// ---- Consent events -------------------------------------------------------------------------

void AdManager::onConsentFormDismissed(const std::optional<std::string>& error) {
    consentLine("ConsentFormListener.onConsentFormDismissed" +
                (error ? " Error: " + *error : std::string()));
    // A dismissed form is not reused, with or without an error.
    _consentForm.reset();
}

void AdManager::onConsentFormLoadFailed(const std::string& cause) {
    consentLine("ConsentFormListener.onConsentFormLoadFailed: " + cause);
}

void AdManager::onConsentFormLoadSucceeded(const eng::ConsentForm& form) {
    consentLine("ConsentFormListener.onConsentFormLoaded");
    // Keeps a copy for ShowConsentForm, replacing any form loaded earlier.
    _consentForm = form;
}

void AdManager::onConsentInfoUpdateFailed(const std::string& cause) {
    consentLine("ConsentInfoUpdateListener.onFailedToUpdateConsentInfo: " + cause);
}

void AdManager::onConsentInfoUpdateSucceeded() {
    consentLine("ConsentInfoUpdateListener.onConsentInfoUpdated");
}
