/*
 * Drives the real main menu scene through its splash, showcase, timed reward, panels, store video
 * and Play button. SetUp puts a fake clock in place, opens the scene through the MenuScene fixture
 * and keeps a pointer to the menu; the tests then step frames, press buttons by path, and read
 * what is shown and what SaveData holds. The splash covers the menu at first, so tests that press
 * buttons run 8 s, which is 128 frames, beforehand.
 */
#include "game/menus/kvx_main_menu.h"

#include <cstdint>
#include <functional>

#include "engine/kits/timed_rewards.h"
#include "engine/platform/preferences.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager_link.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace {

/// An ad manager with no rewarded video to show.
class NoVideoAdManager : public eng::Component, public AdManagerLink {
  public:
    void ShowInterstitial() override {}
    void ShowBannerTop() override {}
    void HideBanner() override {}
    void ShowMrecView() override {}
    void HideMrecView() override {}
    // The callback that would pay the reward is dropped, so no coins can come through this
    // manager. The counter shows whether the store asked for a video at all.
    void ShowRewardedVideo(std::function<void()>) override { ++shows; }
    bool RewardedVideoReady() override { return false; }
    void SetGaid() override {}
    int shows = 0;
};

class MainMenuTest : public MenuScene {
  protected:
    void SetUp() override {
        // Set before the scene opens, so that the reward panel works from the fake time from its
        // first frame on.
        eng::TimedRewards::setClock([this] { return now; });
        open("MainMenu");
        // A plain pointer into the open scene. Once another scene has replaced this one, ask
        // KVX_MainMenu::instance instead, as the Play test does.
        menu = KVX_MainMenu::instance.get();
        ASSERT_NE(menu, nullptr);
    }
    // The clock lambda captures this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { eng::TimedRewards::setClock(nullptr); }
    /// The index of the one showcase model shown, or -1.
    int shownBike() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(menu->Bikes.size()); ++i)
            if (menu->Bikes[static_cast<std::size_t>(i)]->activeSelf()) found = found < 0 ? i : -2;
        return found;
    }

    // No test here moves this time, so a claimed reward stays in its wait however many frames are
    // run.
    std::int64_t now = 1'800'000'000;
    KVX_MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheSplashStaysItsTimeThenFadesInAHundredStepsAndRevealsTheTimedReward) {
    auto* splash = object("/Canvas/Splash")->getComponent<eng::Image>();
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Splash"));
    EXPECT_FALSE(shown("/Canvas/TimeReward"));
    // 0.125 s is two frames. One frame has already run, so the check below falls about one frame
    // before the splash's time is up.
    seconds(menu->splashTime - 0.125f);
    EXPECT_FLOAT_EQ(splash->color.a, 1);  // still whole before its time is up
    int steps = 0;
    float alpha = splash->color.a;
    // The limit only ends the loop if the splash never goes: a hundred steps at one per frame need
    // about 100 of the 300 frames.
    for (int frame = 0; frame < 300 && shown("/Canvas/Splash"); ++frame) {
        frames(1);
        // Counting the frames in which alpha fell equals counting the steps only while no frame
        // makes two of them.
        if (splash->color.a < alpha) ++steps;  // each 0.01 s wait lasts at least one frame
        alpha = splash->color.a;
    }
    EXPECT_EQ(steps, 100);
    EXPECT_FALSE(shown("/Canvas/Splash"));
    EXPECT_TRUE(shown("/Canvas/TimeReward"));
}

TEST_F(MainMenuTest, TheShowcaseChangesOnFrame251AndThen501FramesLater) {
    // Start showed model 0; the first change comes on frame 251, the next on frame 752.
    frames(1);
    EXPECT_EQ(shownBike(), 0);
    struct Step {
        int frame;
        int bike;
    };
    // One frame has already run, so the loop advances by differences: 249, 1, 500 and 1 frames.
    // Each change is checked on the frame before it and on its own frame; 251 + 501 gives 752.
    int at = 1;
    for (Step step : {Step{250, 0}, Step{251, 1}, Step{751, 1}, Step{752, 2}}) {
        frames(step.frame - at);
        at = step.frame;
        EXPECT_EQ(shownBike(), step.bike) << "frame " << step.frame;
    }
}

TEST_F(MainMenuTest, TheShowcaseWrapsAfterTheFifthModel) {
    frames(1);  // start showed model 0
    // No frames run between the calls, so the showcase's own timing cannot add a change to the
    // sequence.
    for (int expected : {1, 2, 3, 4, 0, 1}) {
        menu->Changebike();
        EXPECT_EQ(shownBike(), expected);
    }
}

TEST_F(MainMenuTest, AClaimedTimedRewardIsCreditedSavedAndShown) {
    seconds(8);  // past the splash  // the splash has gone
    ASSERT_TRUE(click("/Canvas/TimeReward/Claim"));
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    EXPECT_EQ(text("/Canvas/Coins/CoinText"), "500");
    // Drops the copy in memory, so that the 500 coins checked next can only have come from the
    // save file.
    SaveData::Instance.reset();
    KVX_SaveLoad::LoadProgress();  // what the file holds
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    EXPECT_FALSE(click("/Canvas/TimeReward/Claim"));  // not again before its wait
    EXPECT_EQ(SaveData::Instance->Coins, 500);
}

TEST_F(MainMenuTest, PanelsOpenAndCloseAsTheirButtonsSay) {
    seconds(8);  // past the splash
    struct Case {
        const char* press;
        const char* opens;
        const char* closes;
    };
    // The rows share one scene and depend on their order: one row leaves the main menu for a panel
    // and the next comes back. The RateUs row names ExitPanel, which the second row has already
    // closed, so it says nothing about the main menu itself.
    for (Case c :
         {Case{"/Canvas/MainMenu/Exit", "/Canvas/ExitPanel", "/Canvas/MainMenu"},
          Case{"/Canvas/ExitPanel/Card/No", "/Canvas/MainMenu", "/Canvas/ExitPanel"},
          Case{"/Canvas/MainMenu/Store", "/Canvas/StorePanel", "/Canvas/MainMenu"},
          Case{"/Canvas/StorePanel/Card/Back", "/Canvas/MainMenu", "/Canvas/StorePanel"},
          Case{"/Canvas/MainMenu/RateUs", "/Canvas/RateUsPanel", "/Canvas/ExitPanel"},
          Case{"/Canvas/RateUsPanel/Card/Later", "/Canvas/MainMenu", "/Canvas/RateUsPanel"}}) {
        ASSERT_TRUE(click(c.press)) << c.press;
        EXPECT_TRUE(shown(c.opens)) << c.press;
        EXPECT_FALSE(shown(c.closes)) << c.press;
    }
}

TEST_F(MainMenuTest, TheStoresVideoPaysItsCoinsAndResetStartsTheProgressAfresh) {
    seconds(8);  // past the splash
    ASSERT_TRUE(click("/Canvas/MainMenu/Store"));
    ASSERT_TRUE(click("/Canvas/StorePanel/Card/Watch"));  // the null ad manager grants at once
    EXPECT_EQ(SaveData::Instance->Coins, 500);
    menu->ResetSaveData();
    frames(1);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    EXPECT_EQ(text("/Canvas/Coins/CoinText"), "0");
}

TEST_F(MainMenuTest, WithoutAVideoTheStoreSaysSoAndPaysNothing) {
    seconds(8);  // past the splash
    // Added when the menu has been running for 8 s, so the store has to take up an ad manager that
    // was not there at its start.
    auto& ads = eng::GameObject::create("Ads").addComponent<NoVideoAdManager>();
    ASSERT_TRUE(click("/Canvas/MainMenu/Store"));
    ASSERT_TRUE(click("/Canvas/StorePanel/Card/Watch"));
    EXPECT_TRUE(shown("/Canvas/AdNotAvailable"));
    // The store goes by RewardedVideoReady and does not request a video that is not ready.
    EXPECT_EQ(ads.shows, 0);
    EXPECT_EQ(SaveData::Instance->Coins, 0);
    ASSERT_TRUE(click("/Canvas/AdNotAvailable/Card/Ok"));
    EXPECT_FALSE(shown("/Canvas/AdNotAvailable"));
    EXPECT_TRUE(shown("/Canvas/StorePanel"));
}

TEST_F(MainMenuTest, PlayGoesToBikeSelection) {
    seconds(8);  // past the splash
    ASSERT_TRUE(click("/Canvas/MainMenu/Play"));
    frames(1);
    EXPECT_EQ(activeScene(), "PlayerSelection");
    EXPECT_FALSE(KVX_MainMenu::instance);
}

}  // namespace
