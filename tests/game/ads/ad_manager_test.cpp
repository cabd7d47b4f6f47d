/*
 * Drives an ad manager against the house ad SDK, and checks the parser of its settings. The
 * manager tests run the fixture's frames and then read two things: the SDK's screen state, which
 * changes within the call itself, and the log, which ad events reach only in a later frame, so a
 * frame must run before such a line is looked for. The parser tests need no engine and pass JSON
 * text straight in. The last fixture puts a damaged settings file under a temporary content root
 * and shows that every request for an ad then has no effect.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/kits/ad_codes.h"
#include "engine/kits/consent_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/resources.h"
#include "engine/platform/temp_directory.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using tj::test::AdsTest;
namespace AdKind = eng::AdKind;

TEST_F(AdsTest, AnInterstitialShowsOnlyWhenAFullAdIsLoaded) {
    struct Case {
        eng::AdFill fill;
        bool shown;
        const char* loadedLine;
    };
    // A precached ad does raise the loaded event, marked isPrecache:true, yet it must not be
    // shown; the log line tells that case apart from a load that failed.
    const Case cases[] = {
        {eng::AdFill::Serve, true, "OnInterstitialLoaded(bool isPrecache:false)"},
        {eng::AdFill::Precache, false, "OnInterstitialLoaded(bool isPrecache:true)"},
        {eng::AdFill::NoFill, false, "OnInterstitialFailedToLoad()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fill));
        // The old manager has to go first, because a new one made beside a living one is
        // destroyed. The fill is set before the new manager starts the SDK, the frame lets the
        // destruction finish, and the cleared log keeps lines of an earlier pass from satisfying
        // this one.
        if (AdManager::instance) eng::GameObject::destroy(&AdManager::instance->gameObject());
        eng::HouseAdSdk::reset();
        useFill(c.fill);
        frames(1);
        log.clear();
        AdManager& manager = readyManager();
        EXPECT_TRUE(log.contains(c.loadedLine));
        manager.ShowInterstitial();
        // The screen is read before a frame runs, the event's log line after one.
        EXPECT_EQ(sdk().screen().fullScreen == AdKind::Interstitial, c.shown);
        frames(1);
        EXPECT_EQ(log.contains("OnInterstitialShown()"), c.shown);
    }
}

// Looks for each line on both sides of a frame: an event raised inside ShowInterstitial is queued,
// and the log gets it when the next frame runs.
TEST_F(AdsTest, EventsReachTheLogInALaterFrame) {
    AdManager& manager = readyManager();
    manager.ShowInterstitial();
    EXPECT_FALSE(log.contains("HouseAdsCallback OnInterstitialShown()"));
    frames(1);
    EXPECT_TRUE(log.contains("HouseAdsCallback OnInterstitialShown()"));
    sdk().closeFullScreen();
    frames(1);
    EXPECT_TRUE(log.contains("HouseAdsCallback OnInterstitialClosed()"));
}

TEST_F(AdsTest, ARewardIsPaidOnceForAVideoWatchedToItsEnd) {
    struct Case {
        const char* what;
        // Plays one case; the two callbacks are the rewards for a first and a second video, and a
        // case may leave either unused.
        std::function<void(AdsTest&, AdManager&, std::function<void()>, std::function<void()>)>
            play;
        int firstPaid, secondPaid;
    };
    // Frames are run through the fixture passed in; 6 s outlasts the 5 s video and 2 s does not.
    auto watch = [](AdsTest& t, float s) { t.seconds(s); };
    const Case cases[] = {
        {"watched to the end",
         [&](AdsTest& t, AdManager& m, auto first, auto) {
             m.ShowRewardedVideo(first);
             watch(t, 6);
             t.sdk().closeFullScreen();
             watch(t, 1);
         },
         1, 0},
        {"closed early",
         [&](AdsTest& t, AdManager& m, auto first, auto) {
             m.ShowRewardedVideo(first);
             watch(t, 2);
             t.sdk().closeFullScreen();
             watch(t, 8);
         },
         0, 0},
        {"closed early, then another video shown and finished",
         [&](AdsTest& t, AdManager& m, auto first, auto second) {
             // The second call replaces the reward stored by the first, so finishing the second
             // video pays 0 to the first callback and 1 to the second.
             m.ShowRewardedVideo(first);
             watch(t, 2);
             t.sdk().closeFullScreen();
             watch(t, 1);
             m.ShowRewardedVideo(second);
             watch(t, 6);
             t.sdk().closeFullScreen();
             watch(t, 1);
         },
         0, 1},
        {"closed early, the next finished event pays the stored reward",
         [&](AdsTest& t, AdManager& m, auto first, auto) {
             m.ShowRewardedVideo(first);
             watch(t, 2);
             t.sdk().closeFullScreen();
             watch(t, 1);
             // This video is shown through the SDK, past the manager, so no new reward is stored.
             // The one left from the video closed at 2 s is still there, and the finished event
             // pays it.
             t.sdk().show(eng::AdShowStyle::RewardedVideo);
             watch(t, 6);
         },
         1, 0},
    };
    AdManager& manager = readyManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(manager.RewardedVideoReady());
        int first = 0, second = 0;
        c.play(
            *this, manager, [&first] { ++first; }, [&second] { ++second; });
        EXPECT_EQ(first, c.firstPaid);
        EXPECT_EQ(second, c.secondPaid);
        // A reward left unpaid refers to the counters of this pass, which end with it, so it must
        // not stay in the manager. The second of frames that follows outlasts the 0.5 s load, so
        // the next pass finds a video ready.
        manager.RewardedCallBack = nullptr;
        seconds(1);
    }
    EXPECT_TRUE(log.contains("OnRewardedVideoClosed(bool finished:false)"));
    EXPECT_TRUE(log.contains("OnRewardedVideoFinished(double amount:1, string name:coins)"));
}

TEST_F(AdsTest, ASecondManagerIsDestroyedAfterSettingTheSdkUpAgain) {
    AdManager& first = readyManager();
    // The changed id is a marker: if it reads "1" again, the second manager has set the SDK up
    // before being destroyed.
    sdk().setUserId("changed");
    AdManager& second = makeManager("SecondAdManager");
    EXPECT_EQ(AdManager::instance.get(), &first);
    EXPECT_EQ(sdk().userId(), "1");
    // Destruction lands in the next frame; until then both objects exist, but the instance is the
    // first one throughout.
    frames(1);
    EXPECT_EQ(eng::GameObject::find("SecondAdManager"), nullptr);
    EXPECT_EQ(AdManager::instance.get(), &first);
    (void)second;
    // Its destruction took the banner; automatic caching brings one back.
    EXPECT_FALSE(sdk().isLoaded(AdKind::Banner));
    // One second covers the 0.5 s load of the replacement banner.
    seconds(1);
    EXPECT_TRUE(sdk().isLoaded(AdKind::Banner));
    first.ShowBannerTop();
    EXPECT_EQ(sdk().screen().bannerStyle, eng::AdShowStyle::BannerTop);
}

TEST_F(AdsTest, TheNotLoadedNoticeHidesThreeSecondsAfterTheFirstCall) {
    eng::GameObject& notice = eng::GameObject::create("NotLoaded");
    AdManager& manager = makeManager();
    manager.notLoad = &notice;
    manager.setNotLoaded(true);
    // The second call comes at 1.5 s and does not restart the countdown: the notice is still up at
    // 2.9 s and gone at 3.1 s. A restarted countdown would keep it up until 4.5 s.
    seconds(1.5f);
    manager.setNotLoaded(true);
    seconds(1.4f);
    EXPECT_TRUE(notice.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(notice.activeSelf());
}

TEST_F(AdsTest, InitializationErrorsAreJoinedAndTheStatusLinesFollow) {
    // With this fill the initialization reports an error, yet the manager still goes on to log its
    // status lines.
    useFill(eng::AdFill::Failures);
    readyManager();
    EXPECT_TRUE(log.contains(
        "HouseAdsCallback OnInitializationFinished(list<string> errors:house ads: no creative "
        "server)"));
    EXPECT_TRUE(log.contains("getUserId(): 1"));
    EXPECT_TRUE(log.contains("getNetworks() for mrec: house"));
}

TEST_F(AdsTest, ShowConsentFormBeforeAFormHasLoadedOnlyLogs) {
    AdManager& manager = readyManager();
    manager.ShowConsentForm();
    seconds(1);
    EXPECT_TRUE(log.contains("ConsentManager ShowConsentForm"));
    EXPECT_FALSE(sdk().screen().consentForm);
    EXPECT_EQ(linesWith("ConsentFormListener"), 0);
}

TEST_F(AdsTest, TheConsentFormLoadsShowsAndIsDismissedOnline) {
    // The override makes the result independent of the network of the machine running the tests.
    eng::Device::setOnlineOverride(true);
    AdManager& manager = readyManager();
    // The steps depend on each other: the information is updated, then a form is loaded and kept
    // in the manager, then it can be shown. Each request is answered in later frames, hence the
    // second of waiting after it.
    manager.RequestConsentInfoUpdate();
    seconds(1);
    EXPECT_TRUE(log.contains("ConsentInfoUpdateListener.onConsentInfoUpdated"));
    EXPECT_FALSE(log.contains(kKey)) << "the key stays out of the log";
    manager.LoadConsentForm();
    seconds(1);
    ASSERT_TRUE(manager._consentForm.has_value());
    manager.ShowConsentForm();
    EXPECT_TRUE(sdk().screen().consentForm);
    eng::ConsentManager::instance().answerForm(true);
    seconds(1);
    // Answering the form also drops it from the manager, so another showing needs another load.
    EXPECT_FALSE(manager._consentForm.has_value());
    manager.SetGaid();
    EXPECT_FALSE(manager.isgetGaid);
}

TEST_F(AdsTest, OfflineTheConsentInformationCannotBeUpdated) {
    eng::Device::setOnlineOverride(false);
    AdManager& manager = readyManager();
    manager.RequestConsentInfoUpdate();
    seconds(1);
    EXPECT_TRUE(log.contains("ConsentInfoUpdateListener.onFailedToUpdateConsentInfo"));
    manager.SetGaid();
    // With no consent information the flag ends up true, the opposite of the online run with an
    // answered form.
    EXPECT_TRUE(manager.isgetGaid);
}

TEST(AdSettingsParse, DamagedSettingsAreRefusedWithTheirReason) {
    const std::string key(48, 'a');
    struct Case {
        std::string json;
        const char* reason;
    };
    // The first three keys each miss by one property: 47 characters instead of 48, a last
    // character that is no hexadecimal digit, and capitals. The raw strings are cut around the
    // key, so the pieces join into one JSON object.
    const Case cases[] = {
        {R"({"appKey": ")" + key.substr(1) + R"("})", "48 lowercase"},
        {R"({"appKey": ")" + std::string(47, 'a') + R"(g"})", "48 lowercase"},
        {R"({"appKey": ")" + std::string(48, 'A') + R"("})", "48 lowercase"},
        {R"({"appKey": 12})", "48 lowercase"},
        {"not json", "not a JSON object"},
        {R"({"appKey": ")" + key + R"(", "fill": "always"})", "\"fill\""},
        {R"({"appKey": ")" + key + R"(", "loadSeconds": "soon"})", "wrong type"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AdSettings::parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << ": " << error;
    }
    // The same key with a known fill value passes, so the refusals above come from the damage and
    // not from the rest of the text.
    std::string error;
    auto good = AdSettings::parse(R"({"appKey": ")" + key + R"(", "fill": "noFill"})", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->sdk.fill, eng::AdFill::NoFill);
}

TEST(AdSettingsParse, ACreativeNamesItsPictureAndCallToAction) {
    std::string error;
    auto settings = AdSettings::parse(
        R"({"appKey": ")" + std::string(48, 'a') +
            R"(", "creatives": [{"caption": "FREE RIDE", "picture": "free_ride", "action": "RIDE NOW"},
                                 {"caption": "TIDEJUMP"}]})",
        error);
    ASSERT_TRUE(settings) << error;
    const auto& creatives = settings->sdk.creatives;
    ASSERT_EQ(creatives.size(), 2u);
    // The path is built from the picture's name and the use: "free_ride" and "mrec" give
    // free_ride_mrec.png. Without a picture the path is empty, and without an action the default
    // text stands in.
    EXPECT_EQ(creatives[0].picturePath("mrec"), "sprites/ads/free_ride_mrec.png");
    EXPECT_EQ(creatives[0].action, "RIDE NOW");
    EXPECT_EQ(creatives[1].picturePath("full"), "") << "no picture: the plain card";
    EXPECT_EQ(creatives[1].action, "PLAY NOW");
}

TEST(AdSettingsParse, TheGamesCreativesHaveTheirPictures) {
    // Settings put in use by an earlier test would hide the game's own file, so they are dropped
    // before reading, and again at the end for the tests that follow.
    AdSettings::reset();
    const AdSettings* settings = AdSettings::current();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->sdk.creatives.empty());
    for (const auto& creative : settings->sdk.creatives)
        for (const char* use : {"full", "mrec", "thumb"})
            EXPECT_TRUE(eng::Resources::exists(creative.picturePath(use)))
                << creative.caption << ": " << creative.picturePath(use);
    AdSettings::reset();
}

class DamagedAdSettingsTest : public AdsTest {
  protected:
    // The base fixture has already put valid settings in use. They must be dropped, and the
    // content root moved, before a manager is made, or the damaged file would not be read.
    DamagedAdSettingsTest() {
        AdSettings::reset();
        std::filesystem::create_directories(content.path() / "settings");
        std::ofstream(content.path() / "settings" / "ads.json") << R"({"appKey": "12345"})";
        eng::Paths::setContentRoot(content.path());
    }
    eng::TempDirectory content{"tidejump-ads"};
};

TEST_F(DamagedAdSettingsTest, GiveOneLogLineAndTheGameRunsWithAdsOff) {
    AdManager& manager = makeManager();
    // The second manager shows that the reason is logged once in total, not once for each manager.
    makeManager("Second");
    seconds(2);
    EXPECT_EQ(linesWith("Ads are off"), 1);
    EXPECT_FALSE(manager.adsOn());
    int paid = 0;
    EXPECT_FALSE(manager.RewardedVideoReady());
    manager.ShowInterstitial();
    manager.ShowRewardedVideo([&paid] { ++paid; });
    manager.ShowBannerTop();
    // Longer than a whole rewarded video, so a reward that was wrongly started would have been
    // paid by now.
    seconds(6);
    EXPECT_EQ(sdk().screen().fullScreen, 0);
    EXPECT_EQ(sdk().screen().bannerStyle, 0);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(linesWith("HouseAdsCallback"), 0);
}

}  // namespace
