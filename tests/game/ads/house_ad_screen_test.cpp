/*
 * Tests the ads as drawn on the screen: the interface objects found by their path under /HouseAds,
 * their texts and pictures, and what a click reaches. A game button lies under the ads and counts
 * its clicks, which shows whether an ad covers the game or has given the input back. Views are
 * built and removed as frames run, so each test runs a frame between a change and a look at the
 * objects.
 */
#include <string>

#include "engine/core/scene.h"
#include "engine/kits/ad_codes.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_state.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

/// The ad fixture with a game button in the middle of a 1280x720 screen under the ads.
class HouseAdScreenTest : public tj::test::AdsTest {
  public:
    HouseAdScreenTest() {
        eng::GameObject& canvas = eng::GameObject::create("Canvas");
        canvas.addComponent<eng::Canvas>();
        eng::GameObject& g = engine.activeScene().createObject("Play", &canvas);
        // With the button 200 by 100 in the middle, a click at (640, 360) hits it whenever nothing
        // lies above it.
        g.addComponent<eng::RectTransform>().sizeDelta = {200, 100};
        g.addComponent<eng::Image>();
        g.addComponent<eng::Button>().onClick.addListener([this] { ++gameClicks; });
    }
    /// A click at a point of the screen, y from the top.
    void click(float x, float y) {
        // A press followed by a release at the same point, with no frame between them.
        ui.setPointer(eng::PointerState::mouse({x, y}, true, true, false));
        ui.setPointer(eng::PointerState::mouse({x, y}, false, false, true));
    }
    std::string text(const std::string& path) {
        // A missing object gives a text that no label has, so a comparison fails with a readable
        // message.
        eng::GameObject* g = eng::GameObject::find(path);
        return g ? g->getComponent<eng::Text>()->text : "(none)";
    }

    eng::UiSystem& ui = engine.system<eng::UiSystem>();
    int gameClicks = 0;
};

TEST_F(HouseAdScreenTest, AClickOnCloseReturnsToTheGameWithInputWorking) {
    AdManager& manager = readyManager();
    manager.ShowInterstitial();
    frames(1);
    ASSERT_NE(eng::GameObject::find("/HouseAds/FullScreen/Close"), nullptr);
    EXPECT_EQ(text("/HouseAds/FullScreen/Card/Caption"), "SPRINT BIKE");
    // This click lands on the ad itself and causes the OnInterstitialClicked line checked at the
    // end.
    click(640, 360);
    EXPECT_EQ(gameClicks, 0) << "the ad covers the game";
    click(1280 - 110, 50);  // the close button, top right
    frames(1);
    EXPECT_EQ(eng::GameObject::find("/HouseAds/FullScreen"), nullptr);
    click(640, 360);
    EXPECT_EQ(gameClicks, 1);
    EXPECT_TRUE(log.contains("HouseAdsCallback OnInterstitialClicked()"));
    EXPECT_TRUE(log.contains("HouseAdsCallback OnInterstitialClosed()"));
}

TEST_F(HouseAdScreenTest, TheRewardedCardCountsDownInRealTimeWhileTheGameIsPaused) {
    AdManager& manager = readyManager();
    int paid = 0;
    // A time scale of 0 stops game time, so a countdown that used it would stay at 5 s.
    eng::Time::setTimeScale(0);
    manager.ShowRewardedVideo([&paid] { ++paid; });
    frames(1);
    EXPECT_EQ(text("/HouseAds/FullScreen/Card/Countdown"),
              "Reward in 5 s  (closing now forfeits it)");
    seconds(5.1f);
    EXPECT_EQ(text("/HouseAds/FullScreen/Card/Countdown"), "Reward earned! Close to collect it.");
    // The reward is paid when the countdown ends, before the card is closed.
    EXPECT_EQ(paid, 1);
    click(1280 - 110, 50);
    frames(1);
    EXPECT_EQ(sdk().screen().fullScreen, 0);
}

/// The fixture's one creative with a picture of this name.
void usePicture(const std::string& name) {
    // Works on a copy of the settings in use, so the key, the fill and the caption stay as the
    // fixture set them. The tests call it before making their manager.
    AdSettings settings = *AdSettings::current();
    settings.sdk.creatives.front().picture = name;
    AdSettings::use(settings);
}

TEST_F(HouseAdScreenTest, EachAdShowsTheCreativesPictureForItsSize) {
    usePicture("sprint_bike");
    AdManager& manager = readyManager();
    // The three ads are on screen at the same time, and each must take its own file of the one
    // creative: full, thumb or mrec.
    manager.ShowBannerTop();
    manager.ShowMrecView();
    manager.ShowInterstitial();
    frames(1);
    const std::pair<const char*, const char*> views[] = {
        {"/HouseAds/FullScreen/Card/Picture", "sprites/ads/sprint_bike_full.png"},
        {"/HouseAds/Banner/Picture", "sprites/ads/sprint_bike_thumb.png"},
        {"/HouseAds/Mrec/Picture", "sprites/ads/sprint_bike_mrec.png"}};
    for (const auto& [path, file] : views) {
        eng::GameObject* picture = eng::GameObject::find(path);
        ASSERT_NE(picture, nullptr) << path;
        const eng::Image& image = *picture->getComponent<eng::Image>();
        EXPECT_EQ(image.sprite.path(), file);
        // The path alone would also match a file that failed to load; the sprite itself is true
        // only once loaded.
        EXPECT_TRUE(image.sprite) << file << " is not loaded";
    }
    EXPECT_EQ(linesWith("House ad picture"), 0);
}

TEST_F(HouseAdScreenTest, AMissingPictureIsOneLogLineAndTheAdShowsWithItsCaption) {
    usePicture("no_such_ad");
    AdManager& manager = readyManager();
    // Shown twice, three frames each, so a complaint repeated per frame or per showing would push
    // the count above 1.
    for (int shown = 0; shown < 2; ++shown) {
        manager.ShowInterstitial();
        frames(3);
        EXPECT_EQ(text("/HouseAds/FullScreen/Card/Caption"), "SPRINT BIKE");
        EXPECT_NE(eng::GameObject::find("/HouseAds/FullScreen/Close"), nullptr);
        EXPECT_EQ(eng::GameObject::find("/HouseAds/FullScreen/Card/Picture"), nullptr);
        sdk().closeFullScreen();
        // Leaves time for the next interstitial to load before it is shown again.
        seconds(1.2f);
    }
    EXPECT_EQ(linesWith("content/sprites/ads/no_such_ad_full.png"), 1);
}

TEST_F(HouseAdScreenTest, InterstitialsKeepToThePlacementsInterval) {
    AdSettings settings = *AdSettings::current();
    settings.sdk.interstitialIntervalSeconds = 10;
    AdSettings::use(settings);
    AdManager& manager = readyManager();
    manager.ShowInterstitial();
    // The interval also counts from the end of the initialization, so an interstitial that is
    // already loaded is held back.
    EXPECT_EQ(sdk().screen().fullScreen, 0);
    seconds(9.5f);  // 10 s after the initialization finished
    manager.ShowInterstitial();
    EXPECT_EQ(sdk().screen().fullScreen, eng::AdKind::Interstitial);
    sdk().closeFullScreen();
    // Only 5 of the 10 seconds have passed since closing, though far more than 10 since the
    // initialization.
    seconds(5);
    manager.ShowInterstitial();
    EXPECT_EQ(sdk().screen().fullScreen, 0) << "10 s after the last one closed";
}

}  // namespace
