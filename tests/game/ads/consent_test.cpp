/*
 * Tests the consent steps at the start of the game and the panel that swaps a banner for an mrec
 * ad. The helpers build small object trees by hand, and a temporary content root supplies scenes
 * with a single marker object, so a change of scene can be read from the active scene's name.
 * Answers are followed through the stored preferences, which carry over from one scene to the
 * next. A scene load asked for in one frame is seen only after another has run.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/kits/ad_codes.h"
#include "engine/platform/device.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/temp_directory.h"
#include "engine/ui/image.h"
#include "game/ads/gdpr.h"
#include "game/ads/gdpr_with_internet.h"
#include "game/ads/kvx_consent_script.h"
#include "game/ads/mrec_control.h"
#include "game/state/game_keys.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

/// The ad fixture with a build list of marker scenes: index 0 the consent scene, 1 the main
/// menu, 2 the splash.
class ConsentTest : public tj::test::AdsTest {
  public:
    ConsentTest() {
        eng::Paths::setContentRoot(content.path());
        std::vector<eng::SceneManager::BuildEntry> list;
        // The order of the names is the build index: loading index 1 must give MainMenu.
        for (const char* name : {"Consent", "MainMenu", "SplashScreen"}) {
            std::string file = std::string("scenes/") + name + ".json";
            std::filesystem::create_directories(content.path() / "scenes");
            std::ofstream(content.path() / file) << R"({"objects": [{"name": "Marker"}]})";
            list.push_back({name, file});
        }
        eng::SceneManager::setBuildList(list);
        opened.clear();
        // Records each address instead of starting a browser, so a test can compare the whole
        // list.
        eng::Device::setOpenUrlHandler([this](const std::string& url) { opened.push_back(url); });
    }
    std::string scene() { return engine.activeScene().name(); }

    /// The first-launch dialog: an object with the script, its dialog the first child.
    KVX_ConsentScript& consentDialog() {
        // The dialog child exists before the script is added, since the script finds it by itself
        // as the first child; nothing here assigns it.
        eng::GameObject& root = eng::GameObject::create("Consent");
        engine.activeScene().createObject("Dialog", &root).setActive(false);
        auto& script = root.addComponent<KVX_ConsentScript>();
        script.PrivacyPolicyLink = "https://tidejump.example.org/privacy";
        script.TermConditionsLink = "https://tidejump.example.org/terms";
        return script;
    }
    /// The consent panel with its panel image.
    GDPR& consentPanel() {
        eng::GameObject& root = eng::GameObject::create("Gdpr");
        eng::GameObject& panel = engine.activeScene().createObject("Panel", &root);
        auto& image = panel.addComponent<eng::Image>();
        // The root stays inactive while the component is added and given its image. Switching it
        // on last lets the component's start-up code run with mainPanel set, so the panel's state
        // can be checked as soon as this returns.
        panel.setActive(false);
        root.setActive(false);
        auto& gdpr = root.addComponent<GDPR>();
        gdpr.mainPanel = &image;
        root.setActive(true);
        return gdpr;
    }

    eng::TempDirectory content{"tidejump-consent"};
    std::vector<std::string> opened;
};

TEST_F(ConsentTest, TheFirstLaunchDialogShowsUntilItIsAccepted) {
    struct Case {
        const char* what;
        int firstTime;
        bool answerYes;
        bool dialogShown;
        int storedAfter;
    };
    const Case cases[] = {
        {"first launch, Yes", 0, true, true, 1},
        {"first launch, No", 0, false, true, 0},
        {"after an earlier Yes", 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts again from the consent scene, because the pass before ended on the
        // splash.
        eng::SceneManager::loadScene("Consent");
        frames(1);
        // A first launch is an absent key, not a stored 0.
        if (c.firstTime)
            eng::Preferences::setInt(PrefKeys::IsFirsttime, c.firstTime);
        else
            eng::Preferences::deleteKey(PrefKeys::IsFirsttime);
        KVX_ConsentScript& script = consentDialog();
        frames(1);
        // After an earlier Yes the script moves on to the splash by itself within one frame, with
        // no answer given.
        if (!c.dialogShown) {
            EXPECT_EQ(scene(), "SplashScreen");
        } else {
            ASSERT_EQ(scene(), "Consent");
            EXPECT_TRUE(script.dialog->activeSelf());
            c.answerYes ? script.Yes() : script.No();
            EXPECT_FALSE(script.dialog->activeSelf());
            frames(1);
            EXPECT_EQ(scene(), "SplashScreen");
        }
        // No also leads on to the splash but leaves the value at 0, so the dialog would show again
        // at the next launch. Only Yes stores 1.
        EXPECT_EQ(eng::Preferences::getInt(PrefKeys::IsFirsttime, 0), c.storedAfter);
    }
}

TEST_F(ConsentTest, TheDialogOpensItsTwoPagesInTheBrowser) {
    KVX_ConsentScript& script = consentDialog();
    script.openPrivacyPolicy();
    script.openTermPolicy();
    // A link to a local file is not passed on to the browser, so the list keeps its two web pages.
    script.TermConditionsLink = "file:///etc/passwd";
    script.openTermPolicy();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://tidejump.example.org/privacy",
                                                "https://tidejump.example.org/terms"}));
}

TEST_F(ConsentTest, OfflineThePanelShowsAndNoStoresZeroAndQuits) {
    eng::Device::setOnlineOverride(false);
    GDPR& gdpr = consentPanel();
    EXPECT_TRUE(gdpr.mainPanel->gameObject().activeSelf());
    // Longer than the three seconds after which the online path loads the main menu, so offline
    // the panel really waits for an answer.
    seconds(4);
    EXPECT_NE(scene(), "MainMenu");
    gdpr.onNoClick();
    // The default of 9 tells a stored 0 from a key that was not written.
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::ResultGdpr, 9), 0);
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::ResultGdprSdk, 9), 0);
    EXPECT_TRUE(eng::Device::quitRequested());
    gdpr.onPLClick();
    // The address comes from the ad settings of the fixture, not from the panel.
    EXPECT_EQ(opened, std::vector<std::string>{"https://ads.example.org/privacy"});
}

TEST_F(ConsentTest, OfflineYesStoresOneAndLoadsBuildIndexOne) {
    eng::Device::setOnlineOverride(false);
    // Yes only asks for the load; the frame after it carries it out.
    consentPanel().onYesClick();
    frames(1);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::ResultGdpr, 9), 1);
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::ResultGdprSdk, 9), 1);
}

TEST_F(ConsentTest, OnlineThePanelStaysHiddenAndTheMainMenuFollowsThreeSecondsLater) {
    eng::Device::setOnlineOverride(true);
    GDPR& gdpr = consentPanel();
    EXPECT_FALSE(gdpr.mainPanel->gameObject().activeSelf());
    // 28 frames reach 2.8 s and 4 more reach 3.2 s, so the two checks enclose the three second
    // mark with room for the frame in which the load lands.
    seconds(2.8f);
    EXPECT_NE(scene(), "MainMenu");
    seconds(0.4f);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(ConsentTest, TheOnlineOnceObjectSwitchesOffAtItsFirstOnlineFrame) {
    eng::Device::setOnlineOverride(false);
    eng::GameObject& object = eng::GameObject::create("OnceInternet");
    object.addComponent<GdprWithInternet>();
    seconds(1);
    // Ten frames have run offline by now, so a line logged per frame would count 10.
    EXPECT_EQ(linesWith("Error. Check internet connection!"), 1) << "once, not every frame";
    // The object must outlive a scene change, because the first online frame may come only in a
    // later scene.
    eng::SceneManager::loadScene("SplashScreen");
    frames(1);
    EXPECT_TRUE(object.activeSelf()) << "it stays across loads";
    eng::Device::setOnlineOverride(true);
    frames(1);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::OnceInternet, 0), 1);
    eng::GameObject& later = eng::GameObject::create("Later");
    later.addComponent<GdprWithInternet>();
    // No frame has run since the component was added: with the value stored, a later object
    // switches off on creation.
    EXPECT_FALSE(later.activeSelf());
}

TEST_F(ConsentTest, AnMrecPanelTakesTheTopBannersPlaceWhileOpen) {
    AdManager& manager = readyManager();
    manager.ShowBannerTop();
    eng::GameObject& panel = eng::GameObject::create("MrecPanel");
    // Inactive before the component is added, so that the first step below is also the first time
    // it is switched on.
    panel.setActive(false);
    panel.addComponent<MrecControl>();
    struct Step {
        bool open;
        bool mrec;
        int banner;
    };
    // A banner style of 0 means no banner. Closing the panel must bring the top banner back, and
    // the third step shows that the swap works again after that. No frame is run, so both changes
    // happen within setActive.
    const Step steps[] = {
        {true, true, 0}, {false, false, eng::AdShowStyle::BannerTop}, {true, true, 0}};
    for (const Step& step : steps) {
        panel.setActive(step.open);
        EXPECT_EQ(sdk().screen().mrec, step.mrec);
        EXPECT_EQ(sdk().screen().bannerStyle, step.banner);
    }
}

}  // namespace
