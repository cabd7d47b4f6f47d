// The texts the menus write themselves (purchase results, a locked bike's info, the timed
// reward's caption, the loading percentage) come in the player's language.
#include <optional>
#include <string>

#include "engine/kits/localization.h"
#include "engine/kits/system_language.h"
#include "engine/kits/timed_rewards.h"
#include "engine/platform/preferences.h"
#include "game/menus/kvx_player_selection.h"
#include "game/menus/loading_text.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace {

constexpr int kPunjabi = static_cast<int>(eng::SystemLanguage::Punjabi);
constexpr int kEnglish = static_cast<int>(eng::SystemLanguage::English);

class WrittenTextsTest : public MenuScene {
  protected:
    void SetUp() override { eng::Localization::setCurrentLanguage(kPunjabi); }
    void TearDown() override { eng::Localization::setCurrentLanguage(kEnglish); }

    /// The key's Punjabi text; it must differ from the English, or the test shows nothing.
    static std::string punjabi(const std::string& key) {
        const std::optional<std::string> text = eng::Localization::find(key, kPunjabi);
        EXPECT_TRUE(text) << key;
        EXPECT_NE(text, eng::Localization::find(key, kEnglish)) << key;
        return text.value_or("");
    }
    KVX_PlayerSelection& selection() {
        return *eng::GameObject::find("/SelectionController")->getComponent<KVX_PlayerSelection>();
    }
};

TEST_F(WrittenTextsTest, PurchaseResultsAndInfoFollowTheLanguage) {
    saveWith(1600);
    open("PlayerSelection");
    frames(1);
    selection().Next();  // SPRINT, 1500 coins, locked
    EXPECT_EQ(text("/Canvas/Stats/Info"), punjabi("select.info_sprint"));
    EXPECT_EQ(text("/Turntable/Bike1/NameTag/Name"), punjabi("gameplay.sprint_bike"));
    selection().Next();  // TRAIL, 2500 coins: too many
    selection().pruchaseCarCoin();
    EXPECT_EQ(text("/Canvas/PurchaseText"), punjabi("select.need_more_coins"));
    selection().Previous();
    selection().pruchaseCarCoin();
    EXPECT_EQ(text("/Canvas/PurchaseText"), punjabi("select.purchase_successful"));
}

TEST_F(WrittenTextsTest, TheTimedRewardCaptionFollowsTheLanguage) {
    eng::TimedRewards::setClock([] { return 1'800'000'000; });
    open("MainMenu");
    seconds(8);  // past the splash
    EXPECT_EQ(text("/Canvas/TimeReward/Countdown"), punjabi("reward.ready"));
    object("/Canvas/TimeReward")->getComponent<eng::TimedRewards>()->Claim();
    EXPECT_EQ(text("/Canvas/TimeReward/Countdown"), punjabi("reward.waiting") + " 04:00:00");
    eng::TimedRewards::setClock(nullptr);
}

TEST_F(WrittenTextsTest, TheLoadingPercentageFollowsTheLanguage) {
    open("LevelSelection");
    object("/Canvas/LoadingScreen")->setActive(true);
    object("/Canvas/LoadingScreen/Percent")->getComponent<LoadingText>()->update();
    EXPECT_EQ(text("/Canvas/LoadingScreen/Percent"), punjabi("loading.progress") + "0%");
}

// The language the player picked in an earlier run is back from the first screen on.
TEST_F(MenuScene, TheSplashRestoresTheStoredLanguageForTheMenus) {
    eng::Preferences::setInt("GameLanguage", kPunjabi);
    open("SplashScreen");
    seconds(1);
    // Offline, the splash asks for advertising consent before the main menu.
    ASSERT_TRUE(click("/ConsentPanel/Panel/Card/Yes"));
    seconds(0.5f);
    ASSERT_EQ(activeScene(), "MainMenu");
    EXPECT_EQ(text("/Canvas/MainMenu/Play/Label"), eng::Localization::find("menu.play", kPunjabi));
}

}  // namespace
