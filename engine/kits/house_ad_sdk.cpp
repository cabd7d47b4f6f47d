/*
 * Imitates an ad-mediation service inside the game: each ad kind has a slot of load flags, and a
 * queue of timed calls stands in for the network. Public methods change the slots or the screen
 * record and queue work with post; pump advances the clock and runs what is due. Events are queued
 * too, through notify, so a listener is not run inside the call that raised its event. Loading
 * starts only after initialize has finished, and earlier cache requests wait in their slots.
 * Setters, cache, hide and destroy take a mask of kinds, while the load queries expect a single
 * kind.
 */
#include "engine/kits/house_ad_sdk.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/kits/ad_listener.h"
#include "engine/kits/house_ad_canvas.h"
#include "engine/time/time.h"

namespace eng {

namespace {

// kindsIn and finishInitialization walk this array, so loads start in this order whatever way a
// mask was put together.
constexpr int kKinds[] = {AdKind::Interstitial, AdKind::Banner, AdKind::RewardedVideo,
                          AdKind::Mrec};

bool isAppKey(const std::string& key) {
    return key.size() == 48 && std::all_of(key.begin(), key.end(), [](char c) {
               // The cast is needed because std::isdigit is undefined for a negative char, which a
               // non-ASCII byte can be. Uppercase A to F fails the test.
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

// Every style but the two full-screen ones counts as a banner. No style leads to Mrec, which is
// shown through showMrecView alone.
int kindOfStyle(int style) {
    if (style == AdShowStyle::Interstitial) return AdKind::Interstitial;
    if (style == AdShowStyle::RewardedVideo) return AdKind::RewardedVideo;
    return AdKind::Banner;
}

std::string kindName(int kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Banner:
            return "banner";
        case AdKind::RewardedVideo:
            return "rewarded_video";
        default:
            return "mrec";
    }
}

// Returns a reference to the pointer itself, so that reset can put a new object in its place.
HouseAdSdk*& current() {
    static HouseAdSdk* sdk = new HouseAdSdk();
    return sdk;
}

}  // namespace

HouseAdSdk& HouseAdSdk::instance() { return *current(); }

// References obtained from instance() dangle after this. Queued calls capture the old object, but
// they sit in its own pending_ and go away with it. The canvas is destroyed first because the old
// object holds the reference to it.
void HouseAdSdk::reset() {
    if (GameObject* canvas = current()->canvas_.get()) GameObject::destroy(canvas);
    delete current();
    current() = new HouseAdSdk();
}

void HouseAdSdk::configure(HouseAdSettings settings) { settings_ = std::move(settings); }

void HouseAdSdk::setBannerRotation(int leftDegrees, int rightDegrees) {
    leftRotation_ = leftDegrees;
    rightRotation_ = rightDegrees;
}

void HouseAdSdk::setTriggerOnLoadedOnPrecache(int kinds, bool on) {
    for (int kind : kindsIn(kinds)) slot(kind).loadedEventOnPrecache = on;
}

// Masks add up over repeated calls for one network; no method takes a kind out again.
void HouseAdSdk::disableNetwork(const std::string& network, int kinds) {
    disabledNetworks_[network] |= kinds;
}

// Turning this on starts no load by itself. The flag is read when initialization begins, when a
// full-screen ad is shown and when a kind is destroyed.
void HouseAdSdk::setAutoCache(int kinds, bool on) {
    for (int kind : kindsIn(kinds)) slot(kind).autoCache = on;
}

void HouseAdSdk::initialize(const std::string& appKey, int kinds) {
    if (initializing_ || initialized_) return;
    initializing_ = true;
    appKey_ = appKey;
    // Loading cannot start yet, so auto-cached kinds are only marked here and finishInitialization
    // picks them up.
    for (int kind : kindsIn(kinds))
        if (slot(kind).autoCache) slot(kind).requested = true;
    ensureCanvas();
    bool keyValid = isAppKey(appKey);
    post(settings_.loadSeconds, [this, keyValid] { finishInitialization(keyValid); });
}

void HouseAdSdk::finishInitialization(bool keyValid) {
    // Cleared even for a bad key. Since initialized_ then stays false, initialize can be called
    // again with another key.
    initializing_ = false;
    initialized_ = keyValid;
    // The interstitial interval counts from here: with an interval of 30 and a clock of 0.5 now,
    // the first one can show from 30.5.
    lastFullScreen_ = clock_;
    std::vector<std::string> errors;
    if (!keyValid) errors.push_back("the application key is not 48 lowercase hex digits");
    if (settings_.fill == AdFill::Failures) errors.push_back("house ads: no creative server");
    // Queued before any load is started, so listeners hear of the initialization before they hear
    // of a loaded ad.
    notify([errors](AdListener& l) { l.onInitializationFinished(errors); });
    if (!initialized_) return;
    for (int kind : kKinds)
        if (slot(kind).requested) startLoading(kind);
}

void HouseAdSdk::subscribe(AdListener& listener) { listeners_.push_back(&listener); }

void HouseAdSdk::unsubscribe(AdListener& listener) { std::erase(listeners_, &listener); }

bool HouseAdSdk::isInitialized(int) const { return initialized_; }

void HouseAdSdk::cache(int kinds) {
    for (int kind : kindsIn(kinds)) {
        if (!initialized_) {
            slot(kind).requested = true;
            continue;
        }
        startLoading(kind);
    }
}

void HouseAdSdk::startLoading(int kind) {
    Slot& s = slot(kind);
    s.requested = false;
    // A loaded precache ad does not stop a new load, and it stays available to show meanwhile. A
    // full ad does, until it is shown or destroyed.
    if (s.loading || (s.loaded && !s.precache)) return;
    s.loading = true;
    ensureCanvas();
    post(settings_.loadSeconds, [this, kind] { finishLoading(kind); });
}

void HouseAdSdk::finishLoading(int kind) {
    Slot& s = slot(kind);
    if (!s.loading) return;  // destroyed meanwhile
    s.loading = false;
    // A failed load leaves s.loaded alone, so an earlier precache ad can still be shown. No
    // further attempt is queued here.
    if (settings_.fill == AdFill::NoFill) {
        switch (kind) {
            case AdKind::Interstitial:
                notifyKind(&AdListener::onInterstitialFailedToLoad);
                break;
            case AdKind::Banner:
                notifyKind(&AdListener::onBannerFailedToLoad);
                break;
            case AdKind::RewardedVideo:
                notifyKind(&AdListener::onRewardedVideoFailedToLoad);
                break;
            default:
                notifyKind(&AdListener::onMrecFailedToLoad);
                break;
        }
        return;
    }
    s.loaded = true;
    s.precache = settings_.fill == AdFill::Precache;
    if (!s.precache || s.loadedEventOnPrecache) notifyLoaded(kind, s.precache);
    if (kind == AdKind::Banner && pendingBannerStyle_ != 0) {
        // The waiting style is cleared before show runs, because show may store it again, for
        // example while a full-screen ad is up. Clearing it afterwards would lose that request.
        int style = std::exchange(pendingBannerStyle_, 0);
        show(style, "default");
    }
}

void HouseAdSdk::notifyLoaded(int kind, bool precache) {
    switch (kind) {
        case AdKind::Interstitial:
            notify([precache](AdListener& l) { l.onInterstitialLoaded(precache); });
            break;
        case AdKind::Banner:
            notify([precache](AdListener& l) { l.onBannerLoaded(90, precache); });
            break;
        case AdKind::RewardedVideo:
            notify([precache](AdListener& l) { l.onRewardedVideoLoaded(precache); });
            break;
        default:
            notify([precache](AdListener& l) { l.onMrecLoaded(precache); });
            break;
    }
}

void HouseAdSdk::notifyKind(void (AdListener::*event)()) {
    notify([event](AdListener& l) { (l.*event)(); });
}

// The index is checked first because slot() does not check it. A mask of several kinds has no
// index and gives false.
bool HouseAdSdk::isLoaded(int kind) const { return slotIndex(kind) >= 0 && slot(kind).loaded; }

bool HouseAdSdk::canShow(int kind, std::string_view) const {
    if (!initialized_ || !isLoaded(kind) || screen_.fullScreen != 0) return false;
    // The small tolerance absorbs rounding in a clock summed from frame times; without it an
    // interstitial could be refused at the very moment its interval ends.
    return kind != AdKind::Interstitial ||
           clock_ - lastFullScreen_ + 1e-9 >= settings_.interstitialIntervalSeconds;
}

bool HouseAdSdk::isPrecache(int kind) const { return isLoaded(kind) && slot(kind).precache; }

bool HouseAdSdk::isAutoCacheEnabled(int kind) const {
    return slotIndex(kind) >= 0 && slot(kind).autoCache;
}

bool HouseAdSdk::show(int style, std::string_view placement) {
    int kind = kindOfStyle(style);
    if (!canShow(kind)) {
        // The call still returns false, but finishLoading shows the banner later. Only the latest
        // style asked for is kept.
        if (kind == AdKind::Banner && slot(kind).autoCache) pendingBannerStyle_ = style;
        return false;
    }
    // Returns before anything is marked as shown, so the ad stays loaded and each further attempt
    // fails the same way.
    if (settings_.fill == AdFill::Failures) {
        switch (kind) {
            case AdKind::Interstitial:
                notifyKind(&AdListener::onInterstitialShowFailed);
                break;
            case AdKind::RewardedVideo:
                notifyKind(&AdListener::onRewardedVideoShowFailed);
                break;
            default:
                notifyKind(&AdListener::onBannerShowFailed);
                break;
        }
        return false;
    }
    if (kind == AdKind::Banner) {
        showBanner(style);
    } else {
        showFullScreen(kind);
    }
    reportRevenue(kind, placement);
    return true;
}

bool HouseAdSdk::showFullScreen(int kind) {
    Slot& s = slot(kind);
    // Showing uses up the ad. This must come before startLoading below, which returns at once
    // while a full ad is still loaded.
    s.loaded = false;
    screen_.fullScreen = kind;
    screen_.rewardSecondsLeft = settings_.rewardSeconds;
    screen_.rewardEarned = false;
    screen_.fullScreenCreative = nextCreative();
    notifyKind(kind == AdKind::Interstitial ? &AdListener::onInterstitialShown
                                            : &AdListener::onRewardedVideoShown);
    if (s.autoCache) startLoading(kind);
    return true;
}

// A banner is not used up by showing, so its slot stays loaded. Calling this while one is up only
// changes the style: the creative stays and no second shown event is raised.
void HouseAdSdk::showBanner(int style) {
    bool wasShown = screen_.bannerStyle != 0;
    if (!wasShown) screen_.bannerCreative = nextCreative();
    screen_.bannerStyle = style;
    if (!wasShown) notifyKind(&AdListener::onBannerShown);
}

bool HouseAdSdk::showBannerView(int, int, std::string_view) {
    if (!canShow(AdKind::Banner)) return false;
    showBanner(AdShowStyle::BannerBottom);
    return true;
}

bool HouseAdSdk::showMrecView(int, int, std::string_view) {
    if (!canShow(AdKind::Mrec)) return false;
    if (!screen_.mrec) {
        screen_.mrec = true;
        screen_.mrecCreative = nextCreative();
        notifyKind(&AdListener::onMrecShown);
    }
    return true;
}

// Dropping the pending style as well keeps a load that finishes later from bringing the banner
// back.
void HouseAdSdk::hideBannerView() { screen_.bannerStyle = pendingBannerStyle_ = 0; }

void HouseAdSdk::hideMrecView() { screen_.mrec = false; }

void HouseAdSdk::hide(int kinds) {
    if (kinds & AdKind::Banner) screen_.bannerStyle = pendingBannerStyle_ = 0;
    if (kinds & AdKind::Mrec) screen_.mrec = false;
}

void HouseAdSdk::destroy(int kinds) {
    hide(kinds);
    for (int kind : kindsIn(kinds)) {
        Slot& s = slot(kind);
        // precache may keep its old value, as it is read only together with loaded. Clearing
        // requested also forgets a cache call made before initialization.
        s.loaded = s.loading = s.requested = false;
        if (s.autoCache && initialized_) startLoading(kind);
    }
}

// House ads earn nothing.
double HouseAdSdk::predictedEcpm(int) const { return 0; }

AdReward HouseAdSdk::reward(std::string_view) const { return {1, "coins"}; }

std::vector<std::string> HouseAdSdk::networks(int kind) const {
    auto disabled = disabledNetworks_.find("house");
    if (disabled != disabledNetworks_.end() && (disabled->second & kind)) return {};
    return {"house"};
}

void HouseAdSdk::logEvent(const std::string& name, const std::string& parametersJson, int) {
    loggedEvents_.push_back(name + " " + parametersJson);
}

// The record is pasted in unquoted, so the answer is valid JSON only when purchaseJson is.
void HouseAdSdk::validatePurchase(const std::string& purchaseJson) {
    // There is no store to ask: the record is answered as not validated.
    std::string answer = R"({"error":"no store to validate with","purchase":)" + purchaseJson + "}";
    post(settings_.loadSeconds, [this, answer] {
        notify([answer](AdListener& l) { l.onInAppPurchaseValidationFailed(answer); });
    });
}

void HouseAdSdk::closeFullScreen() {
    int kind = screen_.fullScreen;
    // A second close does nothing, so one ad gives one closed event.
    if (kind == 0) return;
    bool finished = screen_.rewardEarned;
    screen_.fullScreen = 0;
    // Either kind of full-screen ad restarts the interstitial interval, a rewarded video included.
    lastFullScreen_ = clock_;
    if (kind == AdKind::Interstitial) {
        notifyKind(&AdListener::onInterstitialClosed);
    } else {
        notify([finished](AdListener& l) { l.onRewardedVideoClosed(finished); });
    }
}

void HouseAdSdk::clickFullScreen() {
    if (screen_.fullScreen == AdKind::Interstitial)
        notifyKind(&AdListener::onInterstitialClicked);
    else if (screen_.fullScreen == AdKind::RewardedVideo)
        notifyKind(&AdListener::onRewardedVideoClicked);
}

// Unlike hideBannerView, this keeps a pending style, so a banner still waiting for its load can
// appear.
void HouseAdSdk::closeBanner() { screen_.bannerStyle = 0; }

// The frame number is stored so that even a zero delay waits for a later frame. The canvas is
// ensured because it is what calls pump.
void HouseAdSdk::post(double delaySeconds, std::function<void()> call) {
    ensureCanvas();
    pending_.push_back({clock_ + delaySeconds, Time::frameCount(), std::move(call)});
}

void HouseAdSdk::notify(const std::function<void(AdListener&)>& event) {
    post(0, [this, event] {
        // Iterating a copy lets listeners subscribe or unsubscribe during the event. The check
        // against listeners_ skips one removed earlier in the round, whose pointer may already
        // dangle; one added during the round waits for the next event.
        std::vector<AdListener*> now = listeners_;
        for (AdListener* listener : now)
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                event(*listener);
    });
}

void HouseAdSdk::pump(double realSeconds) {
    clock_ += realSeconds;
    // rewardEarned ends the countdown, so a video pays once. With 5 seconds and pumps of 0.5, the
    // tenth pump pays; closing before that reports the video as unfinished.
    if (screen_.fullScreen == AdKind::RewardedVideo && !screen_.rewardEarned) {
        screen_.rewardSecondsLeft = std::max(0.0, screen_.rewardSecondsLeft - realSeconds);
        if (screen_.rewardSecondsLeft <= 0) {
            screen_.rewardEarned = true;
            AdReward paid = reward("default");
            notify(
                [paid](AdListener& l) { l.onRewardedVideoFinished(paid.amount, paid.currency); });
        }
    }
    const std::int64_t frame = Time::frameCount();
    // Calls posted while delivering wait for a later frame.
    for (size_t i = 0; i < pending_.size();) {
        // Due calls run in the order they were posted, not by due time. A call posted at clock 2.0
        // with a delay of 0.5 is due at 2.5.
        if (pending_[i].due <= clock_ + 1e-9 && pending_[i].frame < frame) {
            // Moved out and erased before it runs, because the call may post more and make
            // pending_ reallocate. The index stays put, as the next entry has slid into this
            // place.
            std::function<void()> call = std::move(pending_[i].call);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            call();
        } else {
            ++i;
        }
    }
}

void HouseAdSdk::ensureCanvas() {
    if (canvas_) return;
    GameObject& object = GameObject::create("HouseAds");
    object.addComponent<HouseAdCanvas>();
    GameObject::keepAcrossLoads(object);
    canvas_ = &object;
}

HouseAdCreative HouseAdSdk::nextCreative() {
    if (settings_.creatives.empty())
        return {"TIDEJUMP", "Ride, jump, land.", {0.2f, 0.45f, 0.85f, 1}};
    // One counter serves all kinds, so three creatives come up as 0, 1, 2, 0. Taking the remainder
    // on reading keeps the index in range after configure brings a shorter list.
    HouseAdCreative creative = settings_.creatives[nextCreative_ % settings_.creatives.size()];
    ++nextCreative_;
    return creative;
}

void HouseAdSdk::reportRevenue(int kind, std::string_view placement) {
    // The placement is copied because the event is delivered later, when the caller's string may
    // be gone.
    AdRevenue revenue{"house", kindName(kind), std::string(placement), 0, "USD"};
    notify([revenue](AdListener& l) { l.onAdRevenueReceived(revenue); });
}

// Gives -1 for an unknown value or a mask of several kinds, so a caller with an unchecked kind
// must test this before using slot().
int HouseAdSdk::slotIndex(int kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return 0;
        case AdKind::Banner:
            return 1;
        case AdKind::RewardedVideo:
            return 2;
        case AdKind::Mrec:
            return 3;
        default:
            return -1;
    }
}

// Splits a mask into single kinds that slot() accepts. Unknown bits are dropped, and 0 gives an
// empty list.
std::vector<int> HouseAdSdk::kindsIn(int kinds) {
    std::vector<int> out;
    for (int kind : kKinds)
        if (kinds & kind) out.push_back(kind);
    return out;
}

}  // namespace eng
